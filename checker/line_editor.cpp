#include "checker/line_editor.h"

namespace zdx {

LineEditor::Result LineEditor::apply(const Key& key) {
  Result result;
  if (key.code == KeyCode::kEnter) result.outcome = Outcome::kEnter;  // TODO
  if (key.code == KeyCode::kCharacter) {
    line_.push_back(key.character);
    cursor_ = line_.size();
  }
  return result;
}

}  // namespace zdx

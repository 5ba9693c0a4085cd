#include "coverage/json_name.h"

#include <nlohmann/json.hpp>

#include "coverage/name_text.h"

namespace zdx {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kNoIndent = -1;

}  // namespace

std::string jsonName(std::string_view name) {
  const NameText text = nameText(name);
  return Json(text.utf8).dump(kNoIndent, ' ', text.latin1);
}

}  // namespace zdx

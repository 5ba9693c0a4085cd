# The baseline of bench/run for zdxseek --format=csv -: the same answers from
# the rows of zdxlist --format=csv, loaded into an array first, as a script
# would give them without zdxseek. Its columns are
# node,dial_type,area_code,exchange,remark: the remark, empty for a data
# file, is not read.
#
#   awk -f answer_numbers.awk NODES.CSV NUMBERS
BEGIN {
  FS = ","
  printf "number,area_code,exchange,node,dial_type,dial\r\n"
}
NR == FNR {
  sub(/\r$/, "")
  if (FNR > 1 && $4 != "") {
    key = $3 " " $4
    nodes[key] = nodes[key] "|" $1 "," $2
  }
  next
}
{
  digits = $0
  gsub(/[^0-9]/, "", digits)
  if (length(digits) == 11 || length(digits) == 7)
    digits = substr(digits, 2)
  area = substr(digits, 1, 3)
  exchange = substr(digits, 4, 3)
  last = substr(digits, 7)
  head = area "-" exchange (last == "" ? "" : "-" last) "," (area + 0) "," (exchange + 0) ","
  count = split(nodes[(area + 0) " " (exchange + 0)], found, "|")
  if (count < 2) {
    printf "%s,,\r\n", head
    next
  }
  for (i = 2; i <= count; i++) {
    split(found[i], node, ",")
    type = node[2]
    if (last == "")
      dial = type == 11 ? "1 + " area " + number" : type == 10 ? area " + number" : type == 7 ? "number" : ""
    else
      dial = type == 11 ? "1" area exchange last : type == 10 ? area exchange last : type == 7 ? exchange last : ""
    printf "%s%s,%s,%s\r\n", head, node[1], type, dial
  }
}

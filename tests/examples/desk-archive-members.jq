# The members of report-dump's JSON Lines that schema.json does not list, or
# whose value is not of the type it gives: one line each, none when every
# member is listed. Run as
#   jq -r --slurpfile schema schema.json -f desk-archive-members.jq LINES...
# A key of our own is one of lower-case letters, digits and underscores
# ("driver_date"); the report's labels are not, and are strings.
def matches($kind):
  if $kind == "string" then type == "string"
  elif $kind == "integer" then type == "number" and . == floor
  elif $kind == "number" then type == "number"
  elif $kind == "strings" then type == "array" and all(.[]; type == "string")
  elif $kind == "labels" then type == "object" and all(.[]; type == "string")
  elif $kind == "objects" then type == "array" and all(.[]; type == "object")
  elif $kind == "findings" then
    type == "array" and all(.[]; type == "object" and keys == ["about", "key", "level", "says"]
                                 and all(.[]; type == "string"))
  elif $kind == "categories" then
    type == "array" and all(.[]; type == "object" and keys == ["category", "entries"]
      and (.category | type) == "string"
      and all(.entries[]; type == "object" and keys == ["fields", "name"] and (.name | type) == "string"
                          and all(.fields[]; type == "string")))
  else false end;
def own: test("^[a-z0-9_]+$");

($schema[0].members | map({(.key): .}) | add) as $members
| "\(.file // .computer)\(if .report then " report \(.report)" else "" end)" as $where
| to_entries[] as $member
| $members[$member.key] as $listed
| if $listed == null then "\($where): the member \"\($member.key)\" is not in schema.json"
  elif ($member.value | matches($listed.type) | not) then
    "\($where): \"\($member.key)\" is not of its type, \($listed.type)"
  elif $listed.type == "labels" then
    $member.value | keys[] | select(own)
    | "\($where): \"\($member.key)\" holds the key of our own \"\(.)\", which schema.json does not list"
  elif $listed.type == "objects" then
    ($listed.own | map({(.key): .type}) | add // {}) as $keys
    | $member.value[] | to_entries[]
    | $keys[.key] as $typed
    | if (.key | own) then
        if $typed == null then
          "\($where): \"\($member.key)\" has the key of our own \"\(.key)\", which schema.json does not list"
        elif (.value | matches($typed) | not) then
          "\($where): \"\($member.key)\".\"\(.key)\" is not of its type, \($typed)"
        else empty end
      elif (.value | type) != "string" then
        "\($where): \"\($member.key)\" has the label \"\(.key)\" that is not a string"
      else empty end
  else empty end

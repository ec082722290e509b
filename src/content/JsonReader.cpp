/*
 * Turns JSON nodes into typed C++ values and throws a ContentError naming the node's path when one
 * does not fit. Field and Element step down to a child and return a reader with a longer path, and
 * the Read overloads and ReadEnum go through Has and Field before they convert. Output variables
 * are written after the checks have passed, so a failed read leaves them as they were. A reader
 * holds a reference to its node, so the parsed document must outlive it.
 */
#include "content/JsonReader.h"

#include <cmath>

#include <fmt/format.h>

namespace bf {
namespace {

const char* TypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "true/false";
    case nlohmann::json::value_t::string: return "text";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a number";
  }
}

}  // namespace

void JsonReader::ExpectObject(std::initializer_list<std::string_view> known) const {
  // Checked first because items() also walks arrays, using the indexes as keys, and would report
  // those as unknown fields.
  if (!node_.is_object()) Fail(fmt::format("must be an object, found {}", TypeName(node_)));
  for (const auto& [key, value] : node_.items()) {
    bool ok = false;
    for (std::string_view k : known) ok = ok || k == key;
    if (!ok) throw ContentError(fmt::format("{}.{}: unknown field", path_, key));
  }
}

JsonReader JsonReader::Field(std::string_view field) const {
  std::string name(field);
  // Tested before at(), which would throw the library's own exception without the path.
  if (!node_.is_object() || !node_.contains(name)) throw ContentError(fmt::format("{}.{}: missing", path_, field));
  // An empty path marks the root, so a top-level field is named "levels" and not ".levels".
  return JsonReader(node_.at(name), path_.empty() ? name : path_ + "." + name);
}

// Bound index with ArraySize first: past the end, at() throws the library's exception, not a
// ContentError.
JsonReader JsonReader::Element(size_t index) const { return JsonReader(node_.at(index), fmt::format("{}[{}]", path_, index)); }

size_t JsonReader::ArraySize() const {
  if (!node_.is_array()) Fail(fmt::format("must be a list, found {}", TypeName(node_)));
  return node_.size();
}

int JsonReader::AsInt() const {
  if (node_.is_number_integer()) {
    auto v = node_.get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      Fail("is outside the range of a 32-bit integer");
    return static_cast<int>(v);
  }
  if (node_.is_number_unsigned()) Fail("is outside the range of a 32-bit integer");
  // A whole number past 64 bits (2^64) is read as a double; it is still a whole number.
  if (node_.is_number_float()) {
    const double v = node_.get<double>();
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) > std::numeric_limits<int>::max())
      Fail("is outside the range of a 32-bit integer");
  }
  // 3.0 is refused like 2.5, because the parser stores a number with a decimal point as a double.
  Fail(fmt::format("must be a whole number, found {}", node_.is_number_float() ? "a fraction" : TypeName(node_)));
}

float JsonReader::AsFloat() const {
  if (!node_.is_number()) Fail(fmt::format("must be a number, found {}", TypeName(node_)));
  double v = node_.get<double>();
  // Compared as a double, before narrowing: 1e39 is finite here but too large for a float.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) Fail("is outside the range of a float");
  return static_cast<float>(v);
}

void JsonReader::Read(std::string_view field, int& out) const {
  if (Has(field)) out = Field(field).AsInt();
}

void JsonReader::Read(std::string_view field, float& out) const {
  if (Has(field)) out = Field(field).AsFloat();
}

void JsonReader::Read(std::string_view field, bool& out) const {
  if (!Has(field)) return;
  JsonReader f = Field(field);
  // Fails through f, not this reader, so that the message names the field.
  if (!f.node().is_boolean()) f.Fail(fmt::format("must be true or false, found {}", TypeName(f.node())));
  out = f.node().get<bool>();
}

void JsonReader::Read(std::string_view field, std::string& out) const {
  if (!Has(field)) return;
  JsonReader f = Field(field);
  if (!f.node().is_string()) f.Fail(fmt::format("must be text, found {}", TypeName(f.node())));
  out = f.node().get<std::string>();
}

void JsonReader::ReadEnum(std::string_view field, int& out, const std::vector<std::string_view>& names) const {
  if (!Has(field)) return;
  JsonReader f = Field(field);
  std::string choices;
  // Built before the type is known because both failures below list it, for example "Idle (0), Run
  // (1)".
  for (size_t i = 0; i < names.size(); ++i) choices += fmt::format("{}{} ({})", i ? ", " : "", names[i], i);
  if (f.node().is_string()) {
    auto text = f.node().get<std::string>();
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == text) {
        out = static_cast<int>(i);
        return;
      }
    f.Fail(fmt::format("\"{}\" is not one of {}", text, choices));
  }
  int v = f.AsInt();
  if (v < 0 || v >= static_cast<int>(names.size()))
    f.Fail(fmt::format("must be one of {}; found {}", choices, v));
  out = v;
}

}  // namespace bf

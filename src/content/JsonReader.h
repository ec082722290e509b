// Typed, path-tracking reads from a JSON document for the content loaders: every failure names the
// entry it happened at ("levels[7].Opponents[1].Animal") and what was expected.
#pragma once

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class JsonReader {
 public:
  JsonReader(const nlohmann::json& node, std::string path) : node_(node), path_(std::move(path)) {}

  const nlohmann::json& node() const { return node_; }
  const std::string& path() const { return path_; }

  [[noreturn]] void Fail(std::string_view what) const { throw ContentError(path_ + ": " + std::string(what)); }

  // Object fields. Absent fields keep the record's default; every present field must have the right type.
  // Fields not in `known` are an error, so a misspelt field is not silently ignored.
  void ExpectObject(std::initializer_list<std::string_view> known) const;
  bool Has(std::string_view field) const { return node_.contains(std::string(field)); }
  JsonReader Field(std::string_view field) const;
  JsonReader Element(size_t index) const;
  size_t ArraySize() const;  // fails when not an array

  void Read(std::string_view field, int& out) const;
  void Read(std::string_view field, float& out) const;
  void Read(std::string_view field, bool& out) const;
  void Read(std::string_view field, std::string& out) const;
  // An enumeration written as its number or its value name; `names[i]` is value i.
  void ReadEnum(std::string_view field, int& out, const std::vector<std::string_view>& names) const;

  int AsInt() const;
  float AsFloat() const;

 private:
  const nlohmann::json& node_;
  std::string path_;
};

}  // namespace bf

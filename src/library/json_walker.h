// A walk over a JSON text with nlohmann's SAX parser, for the library's
// files and its offline copy: tens of thousands of entries are read at
// start-up, and building them straight from the parser's events spares a
// document tree of them. A reader names each container by the part it plays
// in its document (its Role); what lies inside a Role::Skipped container is
// parsed for its syntax and otherwise passed over.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// A value that is no container. Its text may be moved from.
struct JsonScalar {
  enum class Kind { String, Null, Integer, Other };
  Kind kind = Kind::Other;
  std::string* text = nullptr;  // for a String
  std::int64_t integer = 0;     // for an Integer that fits
};

struct JsonWalkResult {
  bool ok = true;
  // Where the syntax broke: the count of the bytes read up to and with the
  // offending one. None when the parser tells no place (a number too large
  // for a double).
  std::optional<std::size_t> errorByte;
};

template <typename Role>
class JsonWalker : public nlohmann::json_sax<nlohmann::json> {
 public:
  JsonWalkResult Walk(std::string_view text) {
    result_ = {};
    open_.clear();
    nlohmann::json::sax_parse(text.data(), text.data() + text.size(), this);
    return result_;
  }

 protected:
  // The part a container opened under `parent` plays (Role::Top at the top
  // of the document); Role::Skipped for none.
  virtual Role Opened(Role parent, bool isObject) = 0;
  virtual void Closed(Role role) = 0;
  // The key of the next member of an object of this role.
  virtual void Key(Role object, std::string& key) = 0;
  virtual void Value(Role parent, JsonScalar value) = 0;

 private:
  Role Parent() const { return open_.empty() ? Role::Top : open_.back(); }

  bool Scalar(JsonScalar value) {
    if (Parent() != Role::Skipped) Value(Parent(), value);
    return true;
  }
  bool Open(bool isObject) {
    const Role parent = Parent();
    open_.push_back(parent == Role::Skipped ? Role::Skipped : Opened(parent, isObject));
    return true;
  }
  bool Close() {
    const Role role = open_.back();
    open_.pop_back();
    if (role != Role::Skipped) Closed(role);
    return true;
  }

 public:
  bool null() override { return Scalar({JsonScalar::Kind::Null}); }
  bool boolean(bool) override { return Scalar({}); }
  bool number_integer(number_integer_t value) override {
    return Scalar({JsonScalar::Kind::Integer, nullptr, value});
  }
  bool number_unsigned(number_unsigned_t value) override {
    if (value > static_cast<number_unsigned_t>(INT64_MAX)) return Scalar({});
    return Scalar({JsonScalar::Kind::Integer, nullptr, static_cast<std::int64_t>(value)});
  }
  bool number_float(number_float_t, const string_t&) override { return Scalar({}); }
  bool string(string_t& value) override { return Scalar({JsonScalar::Kind::String, &value}); }
  bool binary(binary_t&) override { return Scalar({}); }
  bool start_object(std::size_t) override { return Open(true); }
  bool key(string_t& value) override {
    if (Parent() != Role::Skipped) Key(Parent(), value);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t byte, const std::string&,
                   const nlohmann::detail::exception& error) override {
    result_.ok = false;
    if (dynamic_cast<const nlohmann::json::parse_error*>(&error)) result_.errorByte = byte;
    return false;
  }

 private:
  std::vector<Role> open_;  // the containers open now, the innermost last
  JsonWalkResult result_;
};

}  // namespace qs

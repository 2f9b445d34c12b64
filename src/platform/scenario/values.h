#pragma once

#include <functional>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/scenario/script.h"
#include "platform/value.h"

namespace platform::scenario {

bool parseInt(const std::string& s, int& out);
// A finite number; true and false read as 1 and 0.
bool parseNumber(const std::string& s, double& out);
bool isComparison(const std::string& s);
// Numbers compare with a relative tolerance of 1e-5, so 0.1 written in a
// script equals the float 0.1 read back.
bool compareNumbers(double a, const std::string& op, double b);
bool compareText(const std::string& a, const std::string& op, const std::string& b);

// What a value of a script is read as: a field's or a parameter's type, and
// for a record the C++ type the registry knows it by (void: any record).
struct ValueKind {
    ValueType type = ValueType::None;
    std::type_index record = typeid(void);
};

// Turns an OBJECT as written into a reference, or says why not.
using ObjectResolver = std::function<std::optional<ObjectRef>(const std::string& written, std::string& error)>;

// Reads a token as a value of `kind`: true/false (or 1/0), whole numbers,
// numbers, any text, x,y and x,y,z vectors, r,g,b,a colours in 0..1, an OBJECT
// or null, and records TYPE{FIELD=VALUE,…} whose fields are read by their own
// kinds (an object field as an OBJECT). False with the reason in `error`.
bool readValue(const Token& token, const ValueKind& kind, const ObjectResolver& objects, Value& out, std::string& error);

// A value whose kind no receiver fixes (a broadcast nobody answers, an
// argument of `Value`): a record, a bool, a number, a vector or colour, else text.
Value guessValue(const Token& token, const ObjectResolver& objects, std::string& error, bool& ok);

// Compares a value read from the game with one written in a script. Numbers
// as numbers, vectors and colours component by component, references by the
// referenced object's name (or null), records field by field as written,
// everything else as text. `got` describes the value read.
bool compareValue(const Value& have, const std::string& op, const Token& want, const ObjectResolver& objects,
                  std::string& got, std::string& error);

}  // namespace platform::scenario

/*
 * Converts between the words of a script and the engine's typed values, and compares the two.
 * Reading is driven by the wanted kind; where no kind is known, the type is guessed from how the
 * word looks. Records are split into fields whose values go through the same reading again, so
 * they nest, and comparing a record likewise calls itself for each field written. Failures are
 * reported through an error string that says what was needed. The comparison returns false both
 * for a mismatch and for an error, so only that string tells them apart, and it has to be empty on
 * entry.
 */
#include "platform/scenario/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "platform/object.h"
#include "platform/registry.h"

namespace platform::scenario {

// Succeeds only if the whole word is an integer that fits an int: `7.0` stops at the dot and
// fails, and so does an overflowing number. `out` may have been written even when the result is
// false.
bool parseInt(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over here.
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e && b != e;
}

// Also takes `true` as 1 and `false` as 0, which lets a Bool be compared with either spelling.
// Callers that want a real number have to rule these two words out themselves.
bool parseNumber(const std::string& s, double& out) {
    if (s == "true") { out = 1; return true; }
    if (s == "false") { out = 0; return true; }
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    // std::from_chars reads `inf` and `nan` as numbers, so the finite test is what turns them
    // away.
    return r.ec == std::errc() && r.ptr == e && b != e && std::isfinite(out);
}

bool isComparison(const std::string& s) {
    return s == "==" || s == "!=" || s == "<" || s == "<=" || s == ">" || s == ">=";
}

// Equality has a tolerance of 1e-5, scaled up by the larger operand once that exceeds 1: near 1000
// a gap of 0.01 still counts as equal. This lets a float holding 0.1 match the double read from
// `0.1`. The strict operators exclude that band and `<=` and `>=` include it, so for finite
// numbers exactly one of `<`, `==` and `>` holds.
bool compareNumbers(double a, const std::string& op, double b) {
    const double tol = 1e-5 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
    const bool eq = std::fabs(a - b) <= tol;
    if (op == "==") return eq;
    if (op == "!=") return !eq;
    if (op == "<") return a < b && !eq;
    if (op == "<=") return a < b || eq;
    if (op == ">") return a > b && !eq;
    if (op == ">=") return a > b || eq;
    return false;
}

// Exact and byte by byte, with no tolerance or number reading: `10` comes before `9`. An unknown
// operator gives false.
bool compareText(const std::string& a, const std::string& op, const std::string& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

namespace {

// Widens the three number-like types to double and leaves `out` alone for the others.
bool numeric(const Value& v, double& out) {
    switch (v.type()) {
        case ValueType::Bool: out = std::get<bool>(v.storage()) ? 1 : 0; return true;
        case ValueType::Int: out = std::get<int>(v.storage()); return true;
        case ValueType::Float: out = std::get<float>(v.storage()); return true;
        default: return false;
    }
}

// "1,2,3" or "(1, 2, 3)" → {1, 2, 3}; false unless exactly `n` numbers.
bool readNumbers(const std::string& s, size_t n, std::vector<float>& out) {
    std::string t;
    for (char c : s) {
        if (c != '(' && c != ')' && c != ' ') t += c;
    }
    out.clear();
    size_t start = 0;
    // `<=` rather than `<` gives an empty last part after a trailing comma, and an empty part when
    // the whole text is empty. Neither parses, so `1,2,` is refused instead of passing as two
    // numbers.
    while (start <= t.size()) {
        const size_t comma = t.find(',', start);
        const std::string part = t.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        double d = 0;
        // parseNumber would turn these words into 1 and 0, so they are refused first: a vector
        // takes only written numbers.
        if (part == "true" || part == "false" || !parseNumber(part, d)) return false;
        out.push_back(static_cast<float>(d));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out.size() == n;
}

// A record cut into its type name and fields, in written order. The values are still text, since
// their types are known only once the record type has been looked up.
struct RecordText {
    std::string type;
    std::vector<std::pair<std::string, Token>> fields;
};

// TYPE{A=1,B="two words",C=Other{…}}: splits at the commas that are not
// inside quotes or nested braces.
bool splitRecord(const std::string& s, RecordText& out, std::string& error) {
    const size_t open = s.find('{');
    // A brace at position 0 means there is no type name. An empty string has no brace, so it
    // leaves before `back()` is called.
    if (open == std::string::npos || open == 0 || s.back() != '}') {
        error = "a record TYPE{FIELD=VALUE,…}, not " + quote(s);
        return false;
    }
    out.type = s.substr(0, open);
    const std::string body = s.substr(open + 1, s.size() - open - 2);
    std::vector<std::string> parts;
    std::string cur;
    int depth = 0;
    bool inQuote = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inQuote) {
            cur += c;
            // Copies an escaped character along with its backslash, so `\"` does not end the
            // quoted part and both are still there for unescaping below.
            if (c == '\\' && i + 1 < body.size()) cur += body[++i];
            else if (c == '"') inQuote = false;
            continue;
        }
        if (c == '"') inQuote = true;
        // Parentheses count like braces, so the commas in `pos=(1,2,3)` do not split it.
        if (c == '{' || c == '(') ++depth;
        if (c == '}' || c == ')') --depth;
        if (c == ',' && depth == 0) {
            parts.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    // An empty body gives no pieces, so `TYPE{}` is a record with no fields written. After a
    // trailing comma the empty last piece is kept and joins the value before it: `A=1,` gives A
    // the text `1,`, which an integer field refuses.
    if (!cur.empty() || !parts.empty()) parts.push_back(cur);
    // A vector or colour written bare (tint=0,0.5,1,1) was split at its own
    // commas: a piece with no '=' belongs to the value before it.
    std::vector<std::string> merged;
    for (std::string& p : parts) {
        // `tint=0,0.5,1,1,size=2` arrives as five pieces and leaves as `tint=0,0.5,1,1` and
        // `size=2`. A piece with a quote in it is not joined, so without an `=` it is reported
        // below.
        if (!merged.empty() && p.find('=') == std::string::npos && p.find('"') == std::string::npos) merged.back() += "," + p;
        else merged.push_back(p);
    }
    for (std::string& p : merged) {
        // Only the first `=` separates name from value; later ones belong to the value, as in
        // `C=Other{A=1}`.
        const size_t eq = p.find('=');
        auto trim = [](std::string x) {
            while (!x.empty() && x.front() == ' ') x.erase(x.begin());
            while (!x.empty() && x.back() == ' ') x.pop_back();
            return x;
        };
        if (eq == std::string::npos) {
            error = "FIELD=VALUE in " + out.type + "{…}, not " + quote(trim(p));
            return false;
        }
        const std::string name = trim(p.substr(0, eq));
        std::string value = trim(p.substr(eq + 1));
        Token t;
        // The length test keeps a lone quote from serving as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            t.quoted = true;
            for (size_t i = 1; i + 1 < value.size(); ++i) {
                // The bound keeps the closing quote from being taken as the escaped character. A
                // nested record does not come through here: its inner quotes and escapes stay raw
                // until it is split in its turn.
                if (value[i] == '\\' && i + 2 < value.size()) {
                    const char n = value[++i];
                    t.text += n == 'n' ? '\n' : n;
                } else {
                    t.text += value[i];
                }
            }
        } else {
            t.text = value;
        }
        out.fields.emplace_back(name, std::move(t));
    }
    return true;
}

// Builds a record in a local std::any and hands it to `out` only when every written field was read
// and accepted, so a failure leaves `out` as it was. Fields not written keep what `make()` gave
// them.
bool readRecord(const Token& token, const ValueKind& kind, const ObjectResolver& objects, Value& out, std::string& error) {
    RecordText rt;
    if (!splitRecord(token.text, rt, error)) return false;
    const RecordInfo* info = Registry::global().findRecord(rt.type);
    if (!info) {
        error = "a registered record type, not " + quote(rt.type);
        return false;
    }
    // `typeid(void)` as the wanted type means that any registered record will do.
    if (kind.record != typeid(void) && info->type != kind.record) {
        const RecordInfo* wanted = Registry::global().findRecord(kind.record);
        error = "a record of type " + (wanted ? wanted->name : std::string("another type")) + ", not " + rt.type;
        return false;
    }
    std::any record = info->make();
    for (auto& [name, valueToken] : rt.fields) {
        const RecordFieldInfo* f = info->field(name);
        if (!f) {
            error = "a field of " + info->name + ", not " + quote(name);
            return false;
        }
        Value v;
        std::string why;
        // Goes back through readValue with the field's own kind, which is how nested records are
        // read. Each level puts its own name in front of the error, giving `Outer.c: Inner.x: …`.
        if (!readValue(valueToken, {f->type, f->recordType}, objects, v, why)) {
            error = info->name + "." + name + ": " + why;
            return false;
        }
        if (!f->set(record, v)) {
            error = "a value " + info->name + "." + name + " accepts";
            return false;
        }
    }
    // std::any moves into the value as itself, not wrapped in another any.
    out = Value::any(std::move(record));
    return true;
}

}  // namespace

// Reads a token strictly as the given kind, without falling back to another type. The quoted flag
// matters only for Object and Any; elsewhere `"5"` and `5` read the same.
bool readValue(const Token& token, const ValueKind& kind, const ObjectResolver& objects, Value& out, std::string& error) {
    const std::string& s = token.text;
    std::vector<float> n;
    switch (kind.type) {
        case ValueType::Bool:
            if (s == "true" || s == "1") { out = Value(true); return true; }
            if (s == "false" || s == "0") { out = Value(false); return true; }
            error = "true or false, not " + quote(s);
            return false;
        case ValueType::Int: {
            int i = 0;
            if (parseInt(s, i)) { out = Value(i); return true; }
            error = "an integer, not " + quote(s);
            return false;
        }
        case ValueType::Float: {
            double d = 0;
            // Unlike parseNumber, a Float does not take `true` or `false`.
            if (s != "true" && s != "false" && parseNumber(s, d)) { out = Value(static_cast<float>(d)); return true; }
            error = "a number, not " + quote(s);
            return false;
        }
        case ValueType::String: out = Value(s); return true;
        case ValueType::Vec2:
            if (readNumbers(s, 2, n)) { out = Value(glm::vec2(n[0], n[1])); return true; }
            error = "a vector x,y, not " + quote(s);
            return false;
        case ValueType::Vec3:
            if (readNumbers(s, 3, n)) { out = Value(glm::vec3(n[0], n[1], n[2])); return true; }
            error = "a vector x,y,z, not " + quote(s);
            return false;
        case ValueType::Color:
            // The count is checked first, then the range, so a colour with a part above 1 is an
            // error and is not clamped.
            if (readNumbers(s, 4, n) && std::all_of(n.begin(), n.end(), [](float c) { return c >= 0.0f && c <= 1.0f; })) {
                out = Value(glm::vec4(n[0], n[1], n[2], n[3]));
                return true;
            }
            error = "a colour r,g,b,a of numbers in 0..1, not " + quote(s);
            return false;
        case ValueType::Object: {
            // Only the bare word is the null reference; `"null"` in quotes is looked up as an
            // object of that name.
            if (s == "null" && !token.quoted) { out = Value(ObjectRef{}); return true; }
            auto r = objects(s, error);
            if (!r) return false;
            out = Value(*r);
            return true;
        }
        case ValueType::Any:
            // Without an unquoted brace this cannot be a record. If no record type is asked for,
            // the type is guessed from the word; otherwise it is an error.
            if (token.quoted || s.find('{') == std::string::npos) {
                if (kind.record == typeid(void)) {
                    bool ok = false;
                    out = guessValue(token, objects, error, ok);
                    return ok;
                }
                const RecordInfo* wanted = Registry::global().findRecord(kind.record);
                error = wanted ? "a record " + wanted->name + "{FIELD=VALUE,…}, not " + quote(s)
                               : "a value a script can write (this record type is not registered)";
                return false;
            }
            return readRecord(token, kind, objects, out, error);
        case ValueType::None: break;
    }
    error = "a value a script can write (" + std::string(valueTypeName(kind.type)) + " cannot be)";
    return false;
}

// Picks a type by trying the strictest reading first, and falls back to plain text. `ok` turns
// false only when something written as a record cannot be read as one.
Value guessValue(const Token& token, const ObjectResolver& objects, std::string& error, bool& ok) {
    ok = true;
    const std::string& s = token.text;
    // Quotes force text, so `"5"` stays a String where `5` becomes an Int.
    if (token.quoted) return Value(s);
    Value v;
    if (s.find('{') != std::string::npos && s.back() == '}') {
        ok = readRecord(token, {ValueType::Any, typeid(void)}, objects, v, error);
        return v;
    }
    // Has to come before the number readings, since parseNumber would make `true` the Float 1.
    if (s == "true") return Value(true);
    if (s == "false") return Value(false);
    int i = 0;
    // Int is tried before Float: `5` is an Int and `5.0` a Float. `3000000000` does not fit a
    // 32-bit int, so it also becomes a Float.
    if (parseInt(s, i)) return Value(i);
    double d = 0;
    if (parseNumber(s, d)) return Value(static_cast<float>(d));
    std::vector<float> n;
    if (readNumbers(s, 3, n)) return Value(glm::vec3(n[0], n[1], n[2]));
    // Four numbers give a vec4 with no 0..1 check, unlike reading a Color by kind.
    if (readNumbers(s, 4, n)) return Value(glm::vec4(n[0], n[1], n[2], n[3]));
    if (readNumbers(s, 2, n)) return Value(glm::vec2(n[0], n[1]));
    return Value(s);
}

namespace {

// For values that can be equal but not ordered: `<` and its like are reported as an error, not as
// a failed comparison.
bool equalOrNot(bool equal, const std::string& op, bool& result, std::string& error) {
    if (op != "==" && op != "!=") {
        error = "== or != (these values have no order)";
        return false;
    }
    result = op == "==" ? equal : !equal;
    return true;
}

// Applies the tolerance of compareNumbers to each component, so a large one does not loosen the
// test for a small one.
bool sameFloats(const float* a, const float* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (!compareNumbers(a[i], "==", b[i])) return false;
    }
    return true;
}

}  // namespace

bool compareValue(const Value& have, const std::string& op, const Token& want, const ObjectResolver& objects,
                  std::string& got, std::string& error) {
    // Filled before anything can fail, so the caller has the game's value to show even with an
    // error.
    got = have.text();
    double a = 0, b = 0;
    bool result = false;
    switch (have.type()) {
        case ValueType::Bool:
        case ValueType::Int:
        case ValueType::Float:
            numeric(have, a);
            // A quoted word is text and is refused here, even `"5"`. The bare `true` reads as 1,
            // so a Bool holding true equals both `true` and `1`.
            if (want.quoted || !parseNumber(want.text, b)) {
                error = "not comparable with " + quote(want.text);
                return false;
            }
            return compareNumbers(a, op, b);
        case ValueType::Vec2:
        case ValueType::Vec3:
        case ValueType::Color: {
            Value w;
            // Reading the wanted text as the type of `have` guarantees that the std::get calls on
            // `w` below find the type they ask for.
            if (!readValue(want, {have.type(), typeid(void)}, objects, w, error)) return false;
            bool equal = false;
            if (have.type() == ValueType::Vec2) {
                glm::vec2 x = std::get<glm::vec2>(have.storage()), y = std::get<glm::vec2>(w.storage());
                equal = sameFloats(&x.x, &y.x, 2);
            } else if (have.type() == ValueType::Vec3) {
                glm::vec3 x = std::get<glm::vec3>(have.storage()), y = std::get<glm::vec3>(w.storage());
                equal = sameFloats(&x.x, &y.x, 3);
            } else {
                glm::vec4 x = std::get<glm::vec4>(have.storage()), y = std::get<glm::vec4>(w.storage());
                equal = sameFloats(&x.x, &y.x, 4);
            }
            if (!equalOrNot(equal, op, result, error)) return false;
            return result;
        }
        case ValueType::Object: {
            ObjectRef r;
            have.toRef(r);
            got = r.get() ? quote(r.get()->name()) : "null";
            // A bare name compares by name; a path, NAME#N, CLASS#newest,
            // OBJECT:CLASS or CLASS.FIELD names one object, and the two
            // sides must be that very object.
            const bool namesOne = !want.quoted && want.text != "null" && want.text.find_first_of("/#:.") != std::string::npos;
            if (namesOne && (op == "==" || op == "!=")) {
                std::string why;
                auto other = objects(want.text, why);
                if (!other) {
                    error = why;
                    return false;
                }
                // A null reference never counts as the same object, so `!=` holds for it whatever
                // the path resolves to.
                const bool same = r.get() && r.get() == other->get();
                // Two objects may share a name, and then the message would show equal names on
                // both sides; the addition says why they still differ.
                if (!same && r.get()) got += " (another object than " + want.text + ")";
                return op == "==" ? same : !same;
            }
            return compareText(r.get() ? r.get()->name() : "null", op, want.text);
        }
        case ValueType::Any: {
            const RecordInfo* info = Registry::global().recordOf(have);
            if (!info) {
                error = "a registered record to compare (this one is not registered)";
                return false;
            }
            RecordText rt;
            if (!splitRecord(want.text, rt, error)) return false;
            if (rt.type != info->name) {
                error = "a record of type " + info->name + ", not " + rt.type;
                return false;
            }
            // Only the fields written in the script are compared, so `TYPE{}` equals every record
            // of that type.
            bool equal = true;
            for (auto& [name, valueToken] : rt.fields) {
                const RecordFieldInfo* f = info->field(name);
                if (!f) {
                    error = "a field of " + info->name + ", not " + quote(name);
                    return false;
                }
                std::string fieldGot;
                // Fields are compared with `==` and the operator is applied once to the combined
                // result: `!=` on a record holds when at least one written field differs.
                const bool same = compareValue(f->get(*have.asAny()), "==", valueToken, objects, fieldGot, error);
                // A mismatch leaves `error` empty and lets the loop go on, so a misspelt field
                // later in the list is still reported.
                if (!error.empty()) return false;
                equal = equal && same;
            }
            if (!equalOrNot(equal, op, result, error)) return false;
            return result;
        }
        case ValueType::String:
            // Only the message gets quotes; the comparison uses the stored string. The wanted word
            // is taken as text whether quoted or not, so `5` matches the string 5.
            got = quote(got);
            return compareText(std::get<std::string>(have.storage()), op, want.text);
        case ValueType::None: break;
    }
    return compareText(have.text(), op, want.text);
}

}  // namespace platform::scenario

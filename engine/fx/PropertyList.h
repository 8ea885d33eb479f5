#pragma once
// The top-level dictionary of an XML property list, flattened to numbers and
// strings. Particle descriptions are written this way by the common editors.
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

class PropertyList {
public:
    // Far past anything an effect means, well inside a float and an int.
    static constexpr float kMaxNumber = 1e6f;
    static constexpr int kMaxInt = 1000000;

    // Null when the text is not XML or has no <plist><dict>.
    static std::optional<PropertyList> parse(const std::string& xml);

    bool has(const std::string& key) const;
    // Numbers come from <real>, <integer>, <true/> and <false/>; a <string>
    // holding a number reads as that number too, since some editors write them so.
    std::optional<double> number(const std::string& key) const;
    // A number outside [lo, hi], infinite or NaN reads as the fallback.
    float getFloat(const std::string& key, float fallback, float lo = -kMaxNumber, float hi = kMaxNumber) const;
    int getInt(const std::string& key, int fallback, int lo = -kMaxInt, int hi = kMaxInt) const;
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    std::size_t size() const { return _values.size(); }

private:
    struct Value {
        bool isNumber = false;
        double num = 0;
        std::string text;
    };
    std::unordered_map<std::string, Value> _values;
};

}  // namespace engine

#pragma once
// JSON from outside files, read with limits: a file too big or nested too
// deep is refused like a malformed one, before it can exhaust memory or the
// stack of whatever walks it later. Header only, so the layout checker can
// use it without the engine.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = 1 << 20;
    int maxDepth = 32;
    bool comments = false;
};

namespace bounded_json_detail {
struct TooDeep {};
}  // namespace bounded_json_detail

// The parsed value, or a discarded one with *error set.
inline nlohmann::json parseBoundedJson(const std::string& text, const JsonLimits& limits,
                                       std::string* error = nullptr) {
    using nlohmann::json;
    auto failed = [&](const std::string& why) {
        if (error) *error = why;
        return json(json::value_t::discarded);
    };
    if (text.size() > limits.maxBytes)
        return failed("the file is larger than " + std::to_string(limits.maxBytes) + " bytes");
    // The parser itself does not recurse; stop it as soon as it opens one
    // level too many, so nothing deeper is ever built.
    json::parser_callback_t deep = [&limits](int depth, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            depth >= limits.maxDepth)
            throw bounded_json_detail::TooDeep{};
        return true;
    };
    try {
        return json::parse(text, deep, true, limits.comments);
    } catch (const bounded_json_detail::TooDeep&) {
        return failed("nested deeper than " + std::to_string(limits.maxDepth) + " levels");
    } catch (const json::exception& e) {
        // The library's message starts with its own error code; keep the useful part.
        std::string what = e.what();
        std::size_t p = what.find("] ");
        return failed(p == std::string::npos ? what : what.substr(p + 2));
    }
}

}  // namespace engine

#include "platform/sdk/sdk_record.h"

#include <nlohmann/json.hpp>

namespace platform::sdk {

std::string ParamsToJson(const ParamMap& params) {
    // ordered_json keeps the caller's order, which a plain json object would sort.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        std::visit([&j, &key = key](const auto& v) { j[key] = v; }, value);
    return j.dump();
}

std::string Describe(const SdkRecord& r) {
    std::string s = r.sdk + " " + r.kind + " '" + r.name + "'";
    if (r.value) s += " value=" + std::to_string(*r.value);
    if (!r.params.empty()) s += " " + ParamsToJson(r.params);
    return s;
}

}  // namespace platform::sdk

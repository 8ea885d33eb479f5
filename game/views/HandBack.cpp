#include "views/HandBack.h"

#include <map>
#include <utility>

namespace handback {

namespace {
std::optional<int> lookup(const std::map<std::string, int>& table, const std::string& parent) {
    auto it = table.find(parent);
    if (it == table.end()) return std::nullopt;
    return it->second;
}
}  // namespace

std::optional<Target> afterKeeper(const std::string& dialogue, int n) {
    static const std::map<std::pair<std::string, int>, Target> table{
        {{"CaoShiDuiHuaView", 1}, {"CaoShiGuanView", 7}},     {{"CaoShiDuiHuaView", 2}, {"CaoShiGuanView", 15}},
        {{"CaoShiDuiHuaView", 3}, {"CaoShiHouZiView", 28}},   {{"FeiQinDuiHuaView", 1}, {"FeiQinGuanView", 7}},
        {{"FeiQinDuiHuaView", 2}, {"FeiQinGuanView", 20}},    {{"FeiQinDuiHuaView", 3}, {"FeiQinYingView", 29}},
        {{"MengShouDuiHuaView", 1}, {"MengShouGuanView", 6}}, {{"MengShouDuiHuaView", 2}, {"MengShouGuanView", 14}},
        {{"ZhenXiDuiHuaView", 1}, {"ZhenXiXiongMaoView", 6}}, {{"ZhenXiDuiHuaView", 2}, {"ZhenXiHuHouView", 33}},
        {{"ZhenXiDuiHuaView", 3}, {"ZhenXiBianSeLongView", 41}}, {{"BeiJiDuiHuaView", 1}, {"BeiJiGuanView", 3}},
    };
    auto it = table.find({dialogue, n});
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::optional<int> afterSuccess(const std::string& parent) {
    // The arctic hall's care ends with the panel: it gets no step.
    static const std::map<std::string, int> table{
        {"CaoShiGuanView", 5},   {"CaoShiHouZiView", 32},    {"FeiQinGuanView", 5},
        {"FeiQinYingView", 33},  {"MengShouGuanView", 4},    {"ZhenXiHuHouView", 39},
        {"ZhenXiXiongMaoView", 31}, {"ZhenXiBianSeLongView", 45},
    };
    return lookup(table, parent);
}

std::optional<int> afterFail(const std::string& parent) {
    static const std::map<std::string, int> table{
        {"CaoShiHouZiView", 28}, {"FeiQinYingView", 29}, {"ZhenXiBianSeLongView", 41}};
    return lookup(table, parent);
}

std::optional<int> afterCountdown(const std::string& parent) {
    static const std::map<std::string, int> table{
        {"CaoShiHouZiView", 29}, {"FeiQinYingView", 30}, {"ZhenXiBianSeLongView", 42}};
    return lookup(table, parent);
}

}  // namespace handback

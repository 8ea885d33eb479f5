#include "halls/SceneViews.h"

#include <map>

#include "app/DuiBaiView.h"
#include "app/HomeView.h"
#include "app/LogoView.h"
#include "app/MapView.h"
#include "halls/beiji/BeiJiGuanView.h"
#include "halls/caoshi/CaoShiGuanView.h"
#include "halls/caoshi/CaoShiHouZiView.h"
#include "halls/feiqin/FeiQinGuanView.h"
#include "halls/feiqin/FeiQinYingView.h"
#include "halls/mengshou/MengShouGuanView.h"
#include "halls/zhanshi/ZhanShiView.h"
#include "halls/zhenxi/ZhenXiBianSeLongView.h"
#include "halls/zhenxi/ZhenXiGuanView.h"
#include "halls/zhenxi/ZhenXiHuHouView.h"
#include "halls/zhenxi/ZhenXiXiongMaoView.h"

namespace {

// Gives each view class a plain function of the Factory type, turning its own pointer type into
// Node*.
template <class View>
engine::Node* make() {
    return View::create();
}

std::map<CURRENTSCENE, SceneViews::Factory>& standIns() {
    static std::map<CURRENTSCENE, SceneViews::Factory> s;
    return s;
}

}  // namespace

const std::vector<SceneViews::Entry>& SceneViews::all() {
    static const std::vector<Entry> list{
        {CURRENTSCENE_LOGO, "LogoView", make<LogoView>},
        {CURRENTSCENE_HOME, "HomeView", make<HomeView>},
        {CURRENTSCENE_MAP, "MapView", make<MapView>},
        {CURRENTSCENE_DUIBAI, "DuiBaiView", make<DuiBaiView>},
        {CURRENTSCENE_BEIJI, "BeiJiGuanView", make<BeiJiGuanView>},
        {CURRENTSCENE_CAOSHI, "CaoShiGuanView", make<CaoShiGuanView>},
        {CURRENTSCENE_FEIQIN, "FeiQinGuanView", make<FeiQinGuanView>},
        {CURRENTSCENE_MENGSHOU, "MengShouGuanView", make<MengShouGuanView>},
        {CURRENTSCENE_ZHENXI, "ZhenXiGuanView", make<ZhenXiGuanView>},
        {CURRENTSCENE_ZHANSHI, "ZhanShiView", make<ZhanShiView>},
    };
    return list;
}

// One scene may appear several times here, as CURRENTSCENE_ZHENXI does, so the id alone does not
// pick an entry. The eagle view needs a lambda because its create takes an argument.
const std::vector<SceneViews::Entry>& SceneViews::careViews() {
    static const std::vector<Entry> list{
        {CURRENTSCENE_FEIQIN, "FeiQinYingView", [] { return static_cast<engine::Node*>(FeiQinYingView::create({})); }},
        {CURRENTSCENE_CAOSHI, "CaoShiHouZiView", make<CaoShiHouZiView>},
        {CURRENTSCENE_ZHENXI, "ZhenXiXiongMaoView", make<ZhenXiXiongMaoView>},
        {CURRENTSCENE_ZHENXI, "ZhenXiBianSeLongView", make<ZhenXiBianSeLongView>},
        {CURRENTSCENE_ZHENXI, "ZhenXiHuHouView", make<ZhenXiHuHouView>},
    };
    return list;
}

engine::Node* SceneViews::create(CURRENTSCENE scene) {
    if (auto it = standIns().find(scene); it != standIns().end()) return it->second ? it->second() : nullptr;
    for (const Entry& e : all())
        if (e.scene == scene) return e.create();
    return nullptr;
}

SceneViews::StandIn::StandIn(CURRENTSCENE scene, Factory factory) : _scene(scene) {
    if (auto it = standIns().find(scene); it != standIns().end()) _previous = it->second;
    standIns()[scene] = factory;
}

SceneViews::StandIn::~StandIn() {
    if (_previous) standIns()[_scene] = *_previous;
    else standIns().erase(_scene);
}

void SceneViews::clearStandIns() { standIns().clear(); }

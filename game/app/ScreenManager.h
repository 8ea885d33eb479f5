#pragma once
// The only way between screens: clears the layers behind the loading cover
// and builds the view of the new scene. Also the screen-scale helpers every
// view uses to fit layouts made at 1024x768 or 680x1024.
#include "engine/engine.h"

using namespace engine;

enum CURRENTSCENE : int {
    CURRENTSCENE_NONE = 0,
    CURRENTSCENE_LOGO = 1,
    CURRENTSCENE_HOME = 2,
    CURRENTSCENE_MAP = 3,
    CURRENTSCENE_DUIBAI = 4,
    CURRENTSCENE_CAOSHI = 5,
    CURRENTSCENE_FEIQIN = 6,
    CURRENTSCENE_MENGSHOU = 7,
    CURRENTSCENE_ZHENXI = 8,
    CURRENTSCENE_BEIJI = 9,
    CURRENTSCENE_ZHANSHI = 10,
};

class ScreenManager {
public:
    static ScreenManager* getInstance();

    void changeScene(CURRENTSCENE scene, bool withCover);
    void loadingCallBack();
    CURRENTSCENE getCurrentScene() const { return _current; }

    float getScreenBigScale();
    float getScreenSmallScale();
    float getScreenFullScaleX();
    float getScreenFullScaleY();
    float getScreenBigScale680_1024();
    float getScreenSmallScale680_1024();
    float getScreenFullScaleX680_1024();
    float getScreenFullScaleY680_1024();

    // True when every ancestor is visible (the node's own flag is not read).
    static bool getScreenNodeVisible(Node* node);

    // Builds the view of a scene; later parts of the game register theirs.
    using ViewFactory = Node* (*)();
    static void registerView(CURRENTSCENE scene, ViewFactory factory);
    // Whether the scene has a view yet (checks that walk every built scene).
    static bool hasView(CURRENTSCENE scene);

private:
    ScreenManager() = default;
    CURRENTSCENE _current = CURRENTSCENE_NONE;
};

#pragma once
// The only way between screens: clears the layers behind the loading cover
// and builds the view of the new scene (halls/SceneViews says which). The
// scale helpers are the ones of views/ScreenScale.h, kept here for the app.
#include "app/SceneId.h"
#include "engine/engine.h"

using namespace engine;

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

private:
    ScreenManager() = default;
    CURRENTSCENE _current = CURRENTSCENE_NONE;
};

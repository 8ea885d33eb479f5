#pragma once
// Everything that draws.
#include "engine/render/Animation.h"
#include "engine/render/FadeOutTRTiles.h"
#include "engine/render/Image.h"
#include "engine/render/NodeGrid.h"
#include "engine/render/PictureWarmer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TiledGrid.h"

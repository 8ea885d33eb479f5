#include "app/ButtonLayer.h"

ButtonLayer* ButtonLayer::getInstance() {
    static ButtonLayer* layer = [] {
        ButtonLayer* l = createAutoreleased<ButtonLayer>();
        if (l) l->retain();
        return l;
    }();
    return layer;
}

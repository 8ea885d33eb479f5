#pragma once
// A button drawn with pictures: normal, pressed and (optionally) disabled.
// Without a pressed picture the normal one is shown a little smaller, so a
// press is always seen.
#include <string>

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemImage : public MenuItem {
public:
    // Missing pictures are left out (AssetLog has the failure).
    static MenuItemImage* create(const std::string& normal, const std::string& pressed, const Callback& cb);
    static MenuItemImage* create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                 const Callback& cb);
    // From nodes made in code (usually sprites); any may be null but normal.
    static MenuItemImage* createWithNodes(Node* normal, Node* pressed, Node* disabled, const Callback& cb);
    bool init(Node* normal, Node* pressed, Node* disabled, const Callback& cb);
    const char* getClassName() const override { return "MenuItemImage"; }

    void setNormalImage(Node* n);
    void setSelectedImage(Node* n);
    void setDisabledImage(Node* n);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _pressed; }
    Node* getDisabledImage() const { return _disabled; }
    // The picture shown now.
    Node* getShownImage() const;

    void setEnabled(bool on) override;
    void selected() override;
    void unselected() override;

private:
    void replace(Node*& slot, Node* n);
    void updateShown();
    Node* _normal = nullptr;
    Node* _pressed = nullptr;
    Node* _disabled = nullptr;
};

}  // namespace engine

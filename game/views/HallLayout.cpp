/*
 * Chooses the loader that fits a layout's timeline and portrait flags, and finds nodes by walking
 * a path of names.
 */
#include "views/HallLayout.h"

engine::Node* loadHallLayout(const HallLayout& l) {
    if (!l.file) return nullptr;
    if (l.timeline)
        return l.portrait ? ReaderManager::getActionNodeFromStudio680_1024(l.file, l.align, l.scale, l.loop)
                          : ReaderManager::getActionNodeFromStudio(l.file, l.align, l.scale, l.loop);
    return l.portrait ? ReaderManager::getNodeFromStudio680_1024(l.file, l.align, l.scale)
                      : ReaderManager::getNodeFromStudio(l.file, l.align, l.scale);
}

engine::Node* childAt(engine::Node* root, std::string_view path) {
    engine::Node* n = root;
    // Each turn takes one name: "tool/yao" looks up "tool", then "yao", and then the path is empty
    // and the loop ends. An empty path returns root itself.
    while (n && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string name(path.substr(0, slash));
        n = n->getChildByName(name);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return n;
}

#pragma once
// Guide hands that show a child where to tap or drag.
class HeadManager {
public:
    static HeadManager* getInstance();
    void removeClickHead() {}
};

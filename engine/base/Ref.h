#pragma once
// Intrusive reference counting. New objects start with one reference owned by
// their creator; autorelease() hands that reference to the pool, which drops it
// at the end of the frame.
#include <vector>

namespace engine {

class Ref {
public:
    void retain() { ++_refs; }
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _refs; }

    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

protected:
    Ref() = default;

private:
    unsigned _refs = 1;
};

class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void add(Ref* r) { _objects.push_back(r); }
    // Drops one reference per autorelease() call since the last drain.
    void drain();
    bool contains(const Ref* r) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// Constructs T, runs init(args...), autoreleases. A failed init deletes it.
template <class T, class... A>
T* createAutoreleased(A&&... args) {
    T* p = new T();
    if (p->init(static_cast<A&&>(args)...)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

// Holds one reference for as long as it lives; for managers that keep nodes.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    RefPtr& operator=(RefPtr o) { std::swap(_p, o._p); return *this; }
    ~RefPtr() { if (_p) _p->release(); }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    bool operator==(const RefPtr& o) const { return _p == o._p; }

private:
    T* _p = nullptr;
};

}  // namespace engine

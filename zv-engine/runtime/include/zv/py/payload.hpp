// Intrusive, non-atomic reference counting for the shared payloads of runtime
// values. Values never cross threads, so plain counts suffice.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zv {

struct Payload {
    std::uint64_t refs = 1;
    Payload() = default;
    Payload(const Payload&) = delete;
    Payload& operator=(const Payload&) = delete;
    virtual ~Payload() = default;
};

inline void retain_payload(Payload* p) noexcept {
    if (p) ++p->refs;
}
inline void release_payload(Payload* p) noexcept {
    if (p && --p->refs == 0) delete p;
}

// A counted reference to a payload of type T (T derives from Payload).
template <class T>
class Ref {
public:
    Ref() = default;
    // Takes over a fresh payload whose count is already one.
    static Ref adopt(T* fresh) noexcept {
        Ref r;
        r.ptr_ = fresh;
        return r;
    }
    template <class... Args>
    static Ref make(Args&&... args) {
        return adopt(new T(std::forward<Args>(args)...));
    }
    Ref(const Ref& other) noexcept : ptr_(other.ptr_) { retain_payload(ptr_); }
    Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    Ref& operator=(const Ref& other) noexcept {
        Ref copy(other);
        std::swap(ptr_, copy.ptr_);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        Ref moved(std::move(other));
        std::swap(ptr_, moved.ptr_);
        return *this;
    }
    ~Ref() { release_payload(ptr_); }

    T* get() const noexcept { return ptr_; }
    T& operator*() const noexcept { return *ptr_; }
    T* operator->() const noexcept { return ptr_; }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }
    // Hands the reference to the caller without releasing it.
    T* release() noexcept { return std::exchange(ptr_, nullptr); }

private:
    T* ptr_ = nullptr;
};

// An internal defect (never a runtime error): report and stop.
[[noreturn]] inline void internal_defect(const char* what) noexcept {
    std::fprintf(stderr, "internal defect: %s\n", what);
    std::abort();
}

}  // namespace zv

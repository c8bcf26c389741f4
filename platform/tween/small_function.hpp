#pragma once
// SmallFunction<R(A...)>: a move-only callable holder that keeps callables of up to `Capacity`
// bytes (a lambda capturing `this` and a few values) inside itself, so storing one allocates
// nothing. A larger callable is moved to the heap, once, when it is stored. The tween engine keeps
// its callbacks in these, which is what lets a pooled tween carry callbacks without allocating.
// Ownership: the holder owns its callable and destroys it when reset, reassigned or destroyed.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Capacity = 32>
class SmallFunction;

template <class R, class... A, std::size_t Capacity>
class SmallFunction<R(A...), Capacity> {
  public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, SmallFunction> &&
                                       std::is_invocable_r_v<R, D&, A...>>>
    SmallFunction(F&& f) {
        Emplace(std::forward<F>(f));
    }
    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(A... args) const { return ops_->call(Storage(), std::forward<A>(args)...); }

    void Reset() {
        if (ops_) ops_->destroy(Storage());
        ops_ = nullptr;
    }
    // True when the callable sits inside the holder (no heap block).
    bool IsInline() const { return ops_ && ops_->inlined; }

    template <class F>
    static constexpr bool kFitsInline =
        sizeof(F) <= Capacity &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

  private:
    struct Ops {
        R (*call)(void*, A&&...);
        void (*move)(void* to, void* from) noexcept;  // move-constructs, destroys the source
        void (*destroy)(void*) noexcept;
        bool inlined;
    };

    template <class F>
    static const Ops* InlineOps() {
        static constexpr Ops ops{
            [](void* s, A&&... a) -> R { return (*static_cast<F*>(s))(std::forward<A>(a)...); },
            [](void* to, void* from) noexcept {
                ::new (to) F(std::move(*static_cast<F*>(from)));
                static_cast<F*>(from)->~F();
            },
            [](void* s) noexcept { static_cast<F*>(s)->~F(); },
            true,
        };
        return &ops;
    }
    template <class F>
    static const Ops* HeapOps() {
        static constexpr Ops ops{
            [](void* s, A&&... a) -> R { return (**static_cast<F**>(s))(std::forward<A>(a)...); },
            [](void* to, void* from) noexcept {
                *static_cast<F**>(to) = *static_cast<F**>(from);
                *static_cast<F**>(from) = nullptr;
            },
            [](void* s) noexcept { delete *static_cast<F**>(s); },
            false,
        };
        return &ops;
    }

    template <class F>
    void Emplace(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (kFitsInline<D>) {
            ::new (Storage()) D(std::forward<F>(f));
            ops_ = InlineOps<D>();
        } else {
            *static_cast<D**>(Storage()) = new D(std::forward<F>(f));
            ops_ = HeapOps<D>();
        }
    }
    void MoveFrom(SmallFunction& o) noexcept {
        if (!o.ops_) return;
        o.ops_->move(Storage(), o.Storage());
        ops_ = std::exchange(o.ops_, nullptr);
    }
    void* Storage() const { return const_cast<unsigned char*>(buffer_); }

    alignas(std::max_align_t) unsigned char buffer_[Capacity < sizeof(void*) ? sizeof(void*)
                                                                             : Capacity];
    const Ops* ops_ = nullptr;
};

}  // namespace engine

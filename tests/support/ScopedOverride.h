// Gives a global hook (a function slot such as AskNewNameFunc, or any global setting) another
// value for the lifetime of the guard and puts the old one back when it goes, however the test
// ends: a failed assertion returns from the test body early, and a lambda left in a hook would
// point at the test's locals after they are gone.
#pragma once

#include <utility>

namespace fwtest
{

template <class T> class ScopedOverride
{
  public:
    ScopedOverride(T &Target, T Value) : FTarget(Target), FSaved(Target)
    {
        FTarget = std::move(Value);
    }
    // Keeps the value as it is now, for a test that assigns the hook itself: it is put back at
    // the end all the same.
    explicit ScopedOverride(T &Target) : FTarget(Target), FSaved(Target) {}
    ~ScopedOverride() { FTarget = std::move(FSaved); }
    ScopedOverride(const ScopedOverride &) = delete;
    ScopedOverride &operator=(const ScopedOverride &) = delete;

  private:
    T &FTarget;
    T FSaved;
};

// The value may be anything the hook's type is made from (a lambda for a function slot).
template <class T, class U> ScopedOverride(T &, U) -> ScopedOverride<T>;

} // namespace fwtest

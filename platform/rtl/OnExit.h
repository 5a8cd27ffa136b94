// TOnExit: the scope guard. Runs its action when the scope is left, whichever way.
#pragma once

template <class TAction>
class TOnExit {
public:
    explicit TOnExit(TAction action) : FAction(action) {}
    ~TOnExit() { FAction(); }
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;

private:
    TAction FAction;
};

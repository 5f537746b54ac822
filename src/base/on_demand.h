#pragma once

#include <memory>

// A window built at its first use: an idle program then holds neither its widgets nor the fonts
// their layout loads.
template <typename T> class TOnDemand
{
public:
    T &operator*()
    {
        if (!FObject)
            FObject = std::make_unique<T>();
        return *FObject;
    }
    T *operator->() { return &**this; }
    bool Built() const { return FObject != nullptr; }

private:
    std::unique_ptr<T> FObject;
};

#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// An ordered list that owns its objects; list order is drawing order.
template <class T> class TOwningList
{
public:
    using Storage = std::vector<std::unique_ptr<T>>;

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    T *operator[](int index) const { return FItems.at(std::size_t(index)).get(); }

    T *Add(std::unique_ptr<T> item)
    {
        FItems.push_back(std::move(item));
        return FItems.back().get();
    }
    // Objects are addressed by index (undo replays them), so a wrong index is an error the
    // user sees, never a silent guess. Insert takes 0 to Count(), Delete 0 to Count() - 1.
    T *Insert(int index, std::unique_ptr<T> item)
    {
        CheckIndex("Insert", index, Count());
        return FItems.insert(FItems.begin() + index, std::move(item))->get();
    }
    void Delete(int index)
    {
        CheckIndex("Delete", index, Count() - 1);
        FItems.erase(FItems.begin() + index);
    }
    void Remove(const T *item)
    {
        const int i = IndexOf(item);
        if (i >= 0)
            Delete(i);
    }
    // Takes the object out of the list without destroying it.
    std::unique_ptr<T> Extract(const T *item)
    {
        const int i = IndexOf(item);
        return i < 0 ? nullptr : ExtractAt(i);
    }
    std::unique_ptr<T> ExtractAt(int index)
    {
        std::unique_ptr<T> out = std::move(FItems.at(std::size_t(index)));
        FItems.erase(FItems.begin() + index);
        return out;
    }
    // Gives up every object at once, in order.
    Storage ExtractAll() { return std::exchange(FItems, Storage()); }
    int IndexOf(const T *item) const
    {
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == item)
                return int(i);
        return -1;
    }
    void Clear() { FItems.clear(); }
    void Reserve(int count) { FItems.reserve(std::size_t(count)); }

    typename Storage::const_iterator begin() const { return FItems.begin(); }
    typename Storage::const_iterator end() const { return FItems.end(); }

private:
    static void CheckIndex(const char *operation, int index, int last)
    {
        if (index < 0 || index > last)
            throw std::out_of_range(std::string("TOwningList::") + operation + ": index " + std::to_string(index)
                + " outside 0.." + std::to_string(last));
    }

    Storage FItems;
};

#include "services/Functions.h"

#include <stdexcept>
#include <utility>

TStringHistory::TStringHistory(int ACapacity) : FCapacity(ACapacity)
{
    if (ACapacity < 1)
        throw std::invalid_argument("TStringHistory: the capacity must be at least 1");
    FEntries.resize(static_cast<std::size_t>(ACapacity));
}

void TStringHistory::Add(const AnsiString &Text)
{
    if (FCurrentIndex == FLastIndex)
    {
        if (FLastIndex < FCapacity - 1)
        {
            ++FLastIndex;
        }
        else
        {
            // Full: the oldest entry goes and the last slot is reused.
            for (int i = 0; i < FCapacity - 1; ++i)
                FEntries[i] = std::move(FEntries[i + 1]);
        }
        FEntries[FLastIndex] = Text;
        FCurrentIndex = FLastIndex;
    }
    else
    {
        // The user has gone back: what lay ahead is replaced by the new visit.
        ++FCurrentIndex;
        Truncate(FCurrentIndex);
        FEntries[FCurrentIndex] = Text;
    }
    Changed();
}

AnsiString TStringHistory::Back()
{
    if (!CanBack())
        return AnsiString();
    --FCurrentIndex;
    Changed();
    return Get(FCurrentIndex);
}

AnsiString TStringHistory::Forward()
{
    if (!CanForward())
        return AnsiString();
    ++FCurrentIndex;
    Changed();
    return Get(FCurrentIndex);
}

AnsiString TStringHistory::Get(int Index) const
{
    if (Index < 0 || Index > FLastIndex)
        return AnsiString();
    return FEntries[Index];
}

void TStringHistory::Truncate(int Index)
{
    // Clamped before the comparison, so that an empty history stays empty.
    if (Index < 0)
        Index = 0;
    if (Index >= FLastIndex)
        return;
    for (int i = Index + 1; i < FCapacity; ++i)
        FEntries[i].clear();
    FLastIndex = Index;
    if (FCurrentIndex > FLastIndex)
    {
        FCurrentIndex = FLastIndex;
        Changed();
    }
}

void TStringHistory::Changed()
{
    if (OnChange)
        OnChange(this);
}

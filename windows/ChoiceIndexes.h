#pragma once

#include "conversion/DvdVideo.h"

// The lists of both windows hold their choices in the order of these types: the one place where
// a list's index becomes a choice and back.
template <typename Choice>
Choice ChoiceAt(int index)
{
    return static_cast<Choice>(index);
}

template <typename Choice>
int IndexOf(Choice choice)
{
    return static_cast<int>(choice);
}

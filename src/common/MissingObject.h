#pragma once

#include <stdexcept>

// Raised when code reaches for an object that does not exist (the application object before
// start-up has created it, a seam that nobody installed, a window property that holds none).
class MissingObject : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

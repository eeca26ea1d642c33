/*
 * Both overloads of T pass straight through to the application object that app() returns.
 */
#include "app/Texts.h"

#include "app/App.h"

QString T(int row)
{
    return app().T(row);
}

QString T(OwnText text)
{
    return app().T(text);
}

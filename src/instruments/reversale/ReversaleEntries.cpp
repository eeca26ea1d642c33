#include "instruments/reversale/ReversaleEntries.h"

#include "app/Openers.h"
#include "instruments/reversale/W_ReverRwayp.h"
#include "instruments/reversale/W_ReverWwayp.h"

void registerReversaleCard()
{
    Openers::add(QStringLiteral("W_ReverWwayp"), std::function<void()>([] { W_ReverWwayp::instance()->show(); }));
    Openers::add(QStringLiteral("Revers_R_Wp"), std::function<void()>(Revers_R_Wp));
}

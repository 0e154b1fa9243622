/*
 * Selecting a day record sets its flag and replaces all three cell colours.
 */
#include "datepicker/clsDayInfo.h"

namespace mera {

void clsDayInfo::setSelected(bool bNewValue)
{
    m_bSelected = bNewValue;
    setBackColor(bNewValue ? kBlue : kWhite);
    setForeColor(bNewValue ? kWhite : kBlack);
    setRectColor(bNewValue ? kBlue : kWhite);
}

} // namespace mera

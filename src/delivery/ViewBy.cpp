/*
 * Builds the SQL filter for a view-by choice: nothing when it is off, a name or category code
 * compared with =, or an IN list when subcategories count.
 */
#include "ViewBy.h"

#include "SearchCondition.h"
#include "StringUtils.h"

QString ViewBy::condition(const QString &nameField, const QString &categoryField) const {
    if (!enabled)
        return {};
    if (!byCategory)
        return u'(' + nameField + QStringLiteral(" = ") + sqlQuote(name) + u')';
    // An empty code list falls through to the single category code, so an IN list never has
    // nothing in it.
    if (includeSubcategories && !categoryCodes.isEmpty())
        return SearchCondition::inList(categoryField, categoryCodes);
    return u'(' + categoryField + QStringLiteral(" = ") + sqlQuote(categoryCode) + u')';
}

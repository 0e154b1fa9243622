#include "library/SpeciesLists.h"

#include "support/AppState.h"

#include <QDate>

#include <algorithm>
#include <map>

namespace mera {

namespace {

template <typename Keep> SpeciesList buildList(const RecordLibrary& library, ListOrder order, Keep&& keep)
{
    const std::vector<LibrarySpecies>& species = library.species();
    std::vector<ListRow> bySpecies(species.size());
    library.forEachRecord([&](RecordRef ref, const RecordLibrary::Entry& e) {
        if (!keep(e))
            return;
        ListRow& row = bySpecies[size_t(e.species)];
        // Undated records count but never stand as first or last while a dated one is there.
        if (row.records == 0 || (e.day != 0 && (row.firstDay == 0 || e.day < row.firstDay))) {
            row.first = ref;
            row.firstDay = e.day;
        }
        if (row.records == 0 || e.day >= row.lastDay) {
            row.last = ref;
            row.lastDay = e.day;
        }
        ++row.records;
        row.birds += e.quantity;
    });
    SpeciesList list;
    for (size_t s = 0; s < bySpecies.size(); ++s) {
        if (bySpecies[s].records == 0)
            continue;
        bySpecies[s].species = int(s);
        list.rows.push_back(bySpecies[s]);
    }
    const std::vector<int>& alpha = library.speciesAlphaRank();
    std::sort(list.rows.begin(), list.rows.end(), [&](const ListRow& a, const ListRow& b) {
        const LibrarySpecies& sa = species[size_t(a.species)];
        const LibrarySpecies& sb = species[size_t(b.species)];
        if (sa.countable() != sb.countable())
            return sa.countable();
        if (order == ListOrder::BritishList && sa.countable() && sa.listRank != sb.listRank)
            return sa.listRank < sb.listRank;
        return alpha[size_t(a.species)] < alpha[size_t(b.species)];
    });
    for (ListRow& row : list.rows) {
        list.records += row.records;
        if (species[size_t(row.species)].countable()) {
            row.number = ++list.countable;
        } else {
            ++list.notCountable;
            list.notCountableRecords += row.records;
        }
    }
    return list;
}

// A year's first and last Julian days, for quick tests.
std::pair<int, int> yearSpan(int year)
{
    return {int(QDate(year, 1, 1).toJulianDay()), int(QDate(year, 12, 31).toJulianDay())};
}

QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

SpeciesList lifeList(const RecordLibrary& library, ListOrder order)
{
    return buildList(library, order, [](const RecordLibrary::Entry&) { return true; });
}

SpeciesList yearList(const RecordLibrary& library, int year, ListOrder order)
{
    const auto [from, to] = yearSpan(year);
    // Named again for the lambda: clang before 16 cannot capture a structured binding.
    SpeciesList list = buildList(library, order, [from = from, to = to](const RecordLibrary::Entry& e) {
        return e.day >= from && e.day <= to;
    });
    // New for the life list: no dated record of the species before the year.
    std::vector<char> seenBefore(library.species().size(), 0);
    library.forEachRecord([&, from = from](RecordRef, const RecordLibrary::Entry& e) {
        if (e.day != 0 && e.day < from)
            seenBefore[size_t(e.species)] = 1;
    });
    for (ListRow& row : list.rows)
        row.newForLife = !seenBefore[size_t(row.species)];
    return list;
}

SpeciesList siteList(const RecordLibrary& library, int site, ListOrder order)
{
    return buildList(library, order, [site](const RecordLibrary::Entry& e) { return e.site == site; });
}

std::vector<RecordRef> speciesRecords(const RecordLibrary& library, int species)
{
    std::vector<RecordRef> refs;
    library.forEachRecord([&](RecordRef ref, const RecordLibrary::Entry& e) {
        if (e.species == species)
            refs.push_back(ref);
    });
    std::stable_sort(refs.begin(), refs.end(),
                     [&](RecordRef a, RecordRef b) { return library.entry(a).day < library.entry(b).day; });
    return refs;
}

std::vector<MonthRow> monthSummary(const RecordLibrary& library)
{
    // Keyed by year * 12 + month, from the record's own date.
    std::map<int, MonthRow> months;
    std::map<int, std::vector<char>> seen;
    const std::vector<LibrarySpecies>& species = library.species();
    // The month last met, as Julian days: the records of a file mostly fall in one.
    int from = 1, to = 0;
    MonthRow* month = nullptr;
    std::vector<char>* seenIn = nullptr;
    library.forEachRecord([&](RecordRef, const RecordLibrary::Entry& e) {
        if (e.day == 0)
            return;
        if (e.day < from || e.day > to) {
            const QDate d = QDate::fromJulianDay(e.day);
            const int key = d.year() * 12 + d.month() - 1;
            month = &months[key];
            month->year = d.year();
            month->month = d.month();
            from = int(QDate(d.year(), d.month(), 1).toJulianDay());
            to = from + d.daysInMonth() - 1;
            seenIn = &seen[key];
            if (seenIn->empty())
                seenIn->assign(species.size(), 0);
        }
        ++month->records;
        if (!species[size_t(e.species)].countable()) {
            ++month->notCountableRecords;
            return;
        }
        if (!(*seenIn)[size_t(e.species)]) {
            (*seenIn)[size_t(e.species)] = 1;
            ++month->species;
        }
    });
    std::vector<MonthRow> rows;
    rows.reserve(months.size());
    for (const auto& [key, row] : months)
        rows.push_back(row);
    return rows;
}

SpeciesCounts speciesCounts(const RecordLibrary& library, int species)
{
    SpeciesCounts counts;
    std::map<int, std::pair<int, qint64>> byYear;
    library.forEachRecord([&](RecordRef, const RecordLibrary::Entry& e) {
        if (e.species != species || e.day == 0)
            return;
        const QDate d = QDate::fromJulianDay(e.day);
        ++counts.byMonthRecords[d.month() - 1];
        counts.byMonthBirds[d.month() - 1] += e.quantity;
        auto& y = byYear[d.year()];
        ++y.first;
        y.second += e.quantity;
    });
    // Every year from the first to the last, so that a gap shows as a gap.
    if (!byYear.empty()) {
        for (int y = byYear.begin()->first; y <= byYear.rbegin()->first; ++y) {
            const auto it = byYear.find(y);
            counts.years.append(y);
            counts.byYearRecords.append(it == byYear.end() ? 0 : it->second.first);
            counts.byYearBirds.append(it == byYear.end() ? 0 : it->second.second);
        }
    }
    return counts;
}

QString dayText(int day)
{
    return day == 0 ? QString() : QDate::fromJulianDay(day).toString(QStringLiteral("dd/MM/yyyy"));
}

TextTable listTable(const RecordLibrary& library, const SpeciesList& list, ListKind kind)
{
    TextTable table;
    table.headings = {QStringLiteral("No."), QStringLiteral("Species"), QStringLiteral("Taxon"),
                      QStringLiteral("First Date")};
    if (kind != ListKind::Site)
        table.headings << QStringLiteral("First Site");
    table.headings << QStringLiteral("Last Date") << QStringLiteral("Records") << QStringLiteral("Birds")
                   << QStringLiteral("Note");
    const std::vector<LibrarySpecies>& species = library.species();
    table.rows.reserve(qsizetype(list.rows.size()));
    for (const ListRow& row : list.rows) {
        const LibrarySpecies& s = species[size_t(row.species)];
        QStringList cells{row.number ? QString::number(row.number) : QString(), s.name, s.taxon,
                          library.field(row.first, RecordField::Date).trimmed()};
        if (kind != ListKind::Site)
            cells << library.field(row.first, RecordField::Site).trimmed();
        QString note;
        if (!s.countable())
            note = s.unverified ? QStringLiteral("not countable: unverified") : QStringLiteral("not countable: not on the list");
        else if (kind == ListKind::Year && row.newForLife)
            note = QStringLiteral("new");
        cells << library.field(row.last, RecordField::Date).trimmed() << QString::number(row.records)
              << QString::number(row.birds) << note;
        table.rows.append(cells);
    }
    return table;
}

TextTable monthTable(const std::vector<MonthRow>& rows)
{
    TextTable table;
    table.headings = {QStringLiteral("Year"), QStringLiteral("Month"), QStringLiteral("Records"),
                      QStringLiteral("Species"), QStringLiteral("Not Countable")};
    for (const MonthRow& row : rows)
        table.rows.append({QString::number(row.year), MonthNames().at(row.month - 1), QString::number(row.records),
                           QString::number(row.species), QString::number(row.notCountableRecords)});
    return table;
}

QString listTotals(const SpeciesList& list)
{
    QString text = QStringLiteral("%1 species, %2 records").arg(list.countable).arg(list.records - list.notCountableRecords);
    if (list.notCountable > 0)
        text += QStringLiteral("; not countable: %1 names, %2 records").arg(list.notCountable).arg(list.notCountableRecords);
    return text;
}

QString TextTable::toText(bool withHeadings, const QString& endOfLine) const
{
    QString out;
    if (withHeadings)
        out += headings.join(QLatin1Char('\t')) + endOfLine;
    for (const QStringList& row : rows)
        out += row.join(QLatin1Char('\t')) + endOfLine;
    return out;
}

QString TextTable::toCsv() const
{
    QString out;
    const auto line = [&out](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (i)
                out += QLatin1Char(',');
            out += csvField(cells[i]);
        }
        out += QStringLiteral("\r\n");
    };
    line(headings);
    for (const QStringList& row : rows)
        line(row);
    return out;
}

} // namespace mera

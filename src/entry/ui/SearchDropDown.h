#pragma once

#include <QObject>

#include <functional>

class QComboBox;
class QListWidget;

namespace mera {

class PickerSearch;

// A second list under a picker (cboSpecies, cboSite) of the entries that match what was typed by any
// word, code or other name. The designed type-ahead keeps the box: the list shows only while the box has
// the focus and only when it holds an entry whose name does not begin with the typed text. Down and Up
// move through it, Enter takes the marked entry (with none marked Enter keeps its usual meaning), Escape
// closes it; a click takes an entry too. The list never takes the focus. Owned by the combo box.
class SearchDropDown : public QObject {
    Q_OBJECT
public:
    // search belongs to the caller and must outlive the combo box.
    static SearchDropDown* install(QComboBox* combo, const PickerSearch* search);
    // Called before each search, so that the owner can bring the search's order up to date.
    void setBeforeSearch(std::function<void()> prepare) { m_prepare = std::move(prepare); }

    // The list window is named after the box ("cboSpeciesMatches").
    bool isShown() const;
    // The text the search looks for: what was typed, without the completed rest the type-ahead selected.
    QString typed() const;

    // How many matches the list shows at most.
    static constexpr int kShown = 12;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SearchDropDown(QComboBox* combo, const PickerSearch* search);
    void update();
    void hide();
    void choose(int row);
    void mark(int row);

    QComboBox* m_combo;
    const PickerSearch* m_search;
    QListWidget* m_list;
    std::function<void()> m_prepare;
    bool m_choosing = false;
};

} // namespace mera

#include "StringGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Draws cell text the way a spreadsheet grid does: two pixels in from the left, cut at the
// cell's edge rather than elided, so a four-digit wait fits a 30-pixel column.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // No cell shows more than a few dozen characters; laying out more only costs time.
        const QString text = cell.text.left(MaxDrawnCharacters);
        cell.text.clear();
        const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

        painter->save();
        painter->setClipRect(cell.rect);
        const bool selected = cell.state & QStyle::State_Selected;
        const QVariant foreground = index.data(Qt::ForegroundRole);
        painter->setPen(selected ? cell.palette.color(QPalette::HighlightedText)
                        : foreground.isValid() ? foreground.value<QBrush>().color()
                                               : cell.palette.color(QPalette::Text));
        painter->setFont(cell.font);
        painter->drawText(cell.rect.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          text);
        painter->restore();
    }

private:
    static constexpr int MaxDrawnCharacters = 64;
};

} // namespace

StringGrid::StringGrid(const Layout& layout, QWidget* parent)
    : QTableWidget(layout.rows, layout.cols, parent), layout_(layout)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(layout.colWidth);
    verticalHeader()->setDefaultSectionSize(layout.rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setItemDelegate(new CellDelegate(this));
    setSelectionMode(layout.rangeSelection ? QAbstractItemView::ContiguousSelection
                                           : QAbstractItemView::SingleSelection);
    setEditTriggers(layout.editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);

    for (int row = 0; row < layout.rows; ++row)
        for (int col = 0; col < layout.cols; ++col)
            setCell(col, row, QString());
}

bool StringGrid::isFixed(int col, int row) const
{
    return col < layout_.fixedCols || row < layout_.fixedRows;
}

QString StringGrid::cell(int col, int row) const
{
    const QTableWidgetItem* cellItem = item(row, col);
    return cellItem ? cellItem->text() : QString();
}

void StringGrid::setCell(int col, int row, const QString& text)
{
    if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount())
        return;
    if (QTableWidgetItem* existing = item(row, col)) {
        existing->setText(text);
        return;
    }
    auto* cellItem = new QTableWidgetItem(text);
    if (isFixed(col, row)) {
        cellItem->setFlags(Qt::ItemIsEnabled);
        cellItem->setBackground(palette().button());
        cellItem->setForeground(palette().buttonText());
    } else if (!layout_.editable) {
        cellItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    setItem(row, col, cellItem);
}

void StringGrid::focusCell(int col, int row)
{
    setCurrentCell(row, col, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row, col));
    setFocus(Qt::OtherFocusReason);
}

void StringGrid::copySelection() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty())
        return;
    const QTableWidgetSelectionRange& range = ranges.first();
    QStringList lines;
    for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
        QStringList line;
        for (int col = range.leftColumn(); col <= range.rightColumn(); ++col)
            line << cell(col, row);
        lines << line.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void StringGrid::pasteRow(const QString& text)
{
    const QStringList values = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const int row = layout_.fixedRows;
    const int firstCol = std::max(currentColumn(), layout_.fixedCols);
    for (int i = 0; i < values.size() && firstCol + i < columnCount(); ++i)
        setCell(firstCol + i, row, values[i]);
}

void StringGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        return;
    }
    if (layout_.pasteIntoRow && event->matches(QKeySequence::Paste)) {
        pasteRow(QApplication::clipboard()->text());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

std::string StringGrid::Cells::cell(int col, int row) const
{
    return grid_.cell(col, row).toStdString();
}

void StringGrid::Cells::setCell(int col, int row, std::string_view text)
{
    grid_.setCell(col, row, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

/*
 * Builds a dock pane that tells one link's story in words, a strip of marks and a list of changes.
 * showRow reads the link's checks from the results store, joins the row's own last check to them,
 * keeps the outcome in m_story and ends in tell, which puts it on screen. showNoRow and
 * setLanguage end in tell too, so that is the one place where a row's texts are filled in and its
 * parts shown or hidden. The store's connection is reused from row to row until the path changes
 * or forgetStore drops it.
 */
#include "gui/app/list/link_story_pane.h"

#include "core/check/run/check_record.h"
#include "core/results/results_store.h"
#include "gui/app/list/check_strip.h"
#include "gui/app/list/story_words.h"
#include "gui/ui/story_texts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QTreeWidget>

namespace bvlc {

namespace {

// A caption of the pane's form: quieter than what it names, as a preview pane's field names are.
QLabel* makeCaption(QWidget* parent, const QString& name) {
    auto* caption = new QLabel(parent);
    caption->setObjectName(name);
    caption->setForegroundRole(QPalette::PlaceholderText);
    caption->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return caption;
}

// Plain text keeps a value with angle brackets in it from being rendered as markup, and the text
// can be selected for copying.
QLabel* makeValue(QWidget* parent, const QString& name) {
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return value;
}

// A flat table in a tree widget: the first two columns fit their contents and the last, the
// evidence, takes the width that is left.
QTreeWidget* makeChangeList(QWidget* parent) {
    auto* changes = new QTreeWidget(parent);
    changes->setObjectName(QStringLiteral("storyChanges"));
    changes->setColumnCount(3);
    changes->setRootIsDecorated(false);
    changes->setUniformRowHeights(true);
    changes->setAlternatingRowColors(true);
    changes->setSelectionMode(QAbstractItemView::SingleSelection);
    changes->setFrameShape(QFrame::NoFrame);
    changes->header()->setStretchLastSection(true);
    changes->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    changes->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    changes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return changes;
}

} // namespace

// m_clock has to be set before the body runs, because the closing setLanguage reaches tell, which
// calls it, and calling an empty std::function throws. The parts start as children of the pane;
// the layouts then hand them to the body widget.
LinkStoryPane::LinkStoryPane(QWidget* parent)
    : QDockWidget(parent), m_clock(storeTimeNow), m_title(new QLabel(this)),
      m_now(makeValue(this, QStringLiteral("storyNow"))),
      m_storyCaption(makeCaption(this, QStringLiteral("storyCaption"))),
      m_summary(makeValue(this, QStringLiteral("storySummary"))),
      m_details(makeValue(this, QStringLiteral("storyDetails"))),
      m_marksCaption(makeCaption(this, QStringLiteral("marksCaption"))), m_strip(new CheckStrip(this)),
      m_changesCaption(makeCaption(this, QStringLiteral("changesCaption"))), m_changes(makeChangeList(this)),
      m_noChanges(makeValue(this, QStringLiteral("storyNoChanges"))) {
    setObjectName(QStringLiteral("linkStoryPane"));
    // No title bar: the pane's own heading names the row, as a preview pane does; the View menu
    // shows and hides it.
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    setTitleBarWidget(new QWidget(this));
    m_title->setObjectName(QStringLiteral("storyTitle"));
    m_title->setTextFormat(Qt::PlainText);
    // With its width hint ignored, a long link cannot force the pane wider; tell puts the whole
    // link in the tooltip.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    m_title->setFont(titleFont);
    m_details->setForegroundRole(QPalette::PlaceholderText);
    m_noChanges->setForegroundRole(QPalette::PlaceholderText);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("storyBody"));
    auto* form = new QGridLayout(body);
    form->setContentsMargins(10, 6, 10, 6);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(4);
    auto* heading = new QHBoxLayout;
    heading->addWidget(m_title, 1);
    heading->addWidget(m_details, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Undoes makeValue's wrapping, so the details stay on one line beside the title.
    m_details->setWordWrap(false);
    form->addLayout(heading, 0, 0, 1, 2);
    // Why the row is called what it is comes first, above how it got there.
    form->addWidget(m_now, 1, 1);
    form->addWidget(m_storyCaption, 2, 0);
    form->addWidget(m_summary, 2, 1);
    form->addWidget(m_marksCaption, 3, 0, Qt::AlignRight | Qt::AlignVCenter);
    form->addWidget(m_strip, 3, 1);
    form->addWidget(m_changesCaption, 4, 0);
    form->addWidget(m_changes, 4, 1);
    form->addWidget(m_noChanges, 4, 1, Qt::AlignTop); // in the list's place while it has nothing
    form->setColumnStretch(1, 1);
    // Row 4 takes the spare height, so the change list grows while the texts above keep theirs.
    form->setRowStretch(4, 1);
    m_changes->setMinimumHeight(fontMetrics().lineSpacing() * 3);
    setWidget(body);
    // Comes last because it writes to the captions, the list and, through tell, the other parts.
    // There is no row yet, so the pane opens with the "no row" title alone.
    setLanguage(m_language);
}

// Defined here because the header only declares ResultsStore, and unique_ptr needs the complete
// type to delete it.
LinkStoryPane::~LinkStoryPane() = default;

// The main window's layout hands a dock shown late any share of the height; the grid's rows
// come first.
void LinkStoryPane::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    auto* window = qobject_cast<QMainWindow*>(parentWidget());
    // m_sized is set only once a main window is there to resize, so a showing without one does not
    // use up the single chance.
    if (m_sized || window == nullptr)
        return;
    m_sized = true;
    window->resizeDocks({this}, {sizeHint().height()}, Qt::Vertical);
}

// Ten text lines high whatever is shown, so the hint does not jump from row to row.
QSize LinkStoryPane::sizeHint() const {
    return {QDockWidget::sizeHint().width(), fontMetrics().lineSpacing() * 10};
}

void LinkStoryPane::setLanguage(InterfaceLanguage language) {
    m_language = language;
    const StoryTexts& texts = storyTextsFor(language);
    setWindowTitle(texts.paneTitle.toString());
    setAccessibleName(texts.paneTitle.toString());
    m_storyCaption->setText(texts.storyCaption.toString());
    m_marksCaption->setText(texts.marksCaption.toString());
    m_changesCaption->setText(texts.changesCaption.toString());
    m_strip->setAccessibleName(texts.marksCaption.toString());
    m_changes->setAccessibleName(texts.changesCaption.toString());
    m_changes->setHeaderLabels(
        {texts.whenColumn.toString(), texts.changeColumn.toString(), texts.evidenceColumn.toString()});
    m_noChanges->setText(texts.noChanges.toString());
    // The story itself stays as it was; only its words are made again in the new language.
    tell();
}

// The story is worked out once here, from the stored checks merged with the row's last one, so a
// later change of language needs no reading of the store.
void LinkStoryPane::showRow(const LinkItem& row, const std::filesystem::path& store) {
    m_hasRow = true;
    m_row = row;
    m_story = linkStoryOf(withRowsLastCheck(storedChecks(row.link, store), row), m_clock());
    tell();
}

void LinkStoryPane::showNoRow() {
    m_hasRow = false;
    m_row = {};
    m_story = {};
    tell();
}

// storedChecks compares paths only, so a new file under the old name would otherwise still be read
// through the old connection. The pane keeps what it shows until the next showRow.
void LinkStoryPane::forgetStore() {
    m_store.reset();
    m_storeFile.clear();
}

std::vector<StoredCheck> LinkStoryPane::storedChecks(const std::string& link,
                                                     const std::filesystem::path& store) {
    if (store.empty())
        return {};
    // A failed opening leaves m_store empty, so the next row tries again even with the same path.
    if (!m_store || m_storeFile != store) {
        m_store.reset();
        m_storeFile = store;
        // The window's writer has the file open and upgraded already; this only reads, never
        // waits. A store in a folder that cannot be written is read as it is on disk.
        ResultsStore::Opening opening = ResultsStore::open(store, std::chrono::milliseconds(0));
        // The second attempt is for a file that exists but was reported unusable. After another
        // fault m_store stays empty, and the row's last check tells the story alone.
        if (!opening.store && opening.step.fault == StoreFault::Unusable && std::filesystem::exists(store))
            opening = ResultsStore::openToRead(store);
        m_store = std::move(opening.store);
    }
    if (!m_store)
        return {};
    ResultsStore::CheckReading reading = m_store->readChecks(link);
    return std::move(reading.checks);
}

void LinkStoryPane::tell() {
    const StoryTexts& texts = storyTextsFor(m_language);
    const StoryWords words = storyWords(m_story, m_clock(), m_language, m_zone);
    m_title->setText(m_hasRow ? QString::fromStdString(m_row.link) : texts.noRow.toString());
    m_title->setToolTip(m_hasRow ? m_title->text() : QString());
    // Everything is switched together first; with a row, the lines below then hide the parts that
    // have nothing to say.
    for (QWidget* part :
         std::initializer_list<QWidget*>{m_now, m_storyCaption, m_summary, m_details, m_marksCaption, m_strip,
                                         m_changesCaption, m_changes, m_noChanges})
        part->setVisible(m_hasRow);
    if (!m_hasRow)
        return;
    const QString now = nowWords(m_row, m_language);
    m_now->setText(now);
    m_now->setVisible(!now.isEmpty());
    m_summary->setText(words.summary);
    m_details->setText(words.details);
    m_details->setVisible(!words.details.isEmpty());
    m_strip->showMarks(m_story.marks, words.markHints, words.marksText);
    const bool anyMarks = !m_story.marks.empty();
    m_marksCaption->setVisible(anyMarks);
    m_strip->setVisible(anyMarks);
    // Deletes the previous row's items; the tree owns the new ones added next.
    m_changes->clear();
    for (const StoryChangeWords& change : words.changes)
        m_changes->addTopLevelItem(new QTreeWidgetItem({change.when, change.change, change.evidence}));
    const bool anyChanges = !words.changes.empty();
    m_changes->setVisible(anyChanges);
    // The list and this note share a grid cell, so they are never visible together. With 5 marks
    // and 0 changes the note stands under its caption; with 0 marks and 0 changes the note, the
    // list and the caption are all hidden.
    m_noChanges->setVisible(!anyChanges && anyMarks);
    m_changesCaption->setVisible(anyMarks);
}

} // namespace bvlc

/*
 * Collects log lines into a ring of fixed size and shows them as text labels, with a popup
 * counting the lines that came in while the window was hidden. Take puts lines into pending_ under
 * lock_; Update swaps that buffer with pendingSpare_ and moves the lines into ring_ after letting
 * go of the lock, so logging does not wait for the display work. dirty_ marks that the labels lag
 * behind the ring or the filters until a visible window is refreshed.
 */
#include "game/console/panels/LogViewer.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/core/SceneObject.h"

namespace TarvoGames::TarvoConsole {

void LogViewer::Awake() {
    // At least one line, since the ring's index arithmetic divides by its size.
    maxLines = std::clamp(maxLines, 1, 5000);
    // Every line's room is made here: a line taken in play (a hit's message) copies into room it already has.
    ring_.resize(static_cast<size_t>(maxLines));
    for (Entry& e : ring_) e.text.reserve(kLineRoom);
    // Lines wait here while the viewer is not updated (its console closed): up to a ring's worth.
    pending_.resize(ring_.size());
    pendingSpare_.resize(ring_.size());
    for (Entry& e : pending_) e.text.reserve(kLineRoom);
    for (Entry& e : pendingSpare_) e.text.reserve(kLineRoom);
    labels_.reserve(static_cast<size_t>(maxLines));
    // Subscribed last, because Take needs the buffers to have their size.
    listener_ = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) { Take(level, text); });
}

void LogViewer::OnDestroy() {
    // The listener captures this, so it must not outlive the viewer.
    Engine::Log::RemoveListener(listener_);
    listener_ = 0;
}

void LogViewer::Take(Engine::LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> hold(lock_);
    // A burst larger than the ring keeps only what the ring could show.
    if (pendingCount_ >= ring_.size()) {
        // Brings the oldest line to the end, where the new one overwrites it and reuses its
        // storage: A B C with D becomes B C D.
        std::rotate(pending_.begin(), pending_.begin() + 1, pending_.begin() + static_cast<std::ptrdiff_t>(pendingCount_));
        --pendingCount_;
    }
    Entry& e = pending_[pendingCount_++];
    e.level = level;
    e.text.assign(text);
}

void LogViewer::Update() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (pendingCount_ > 0) {
            // Swapping the vectors exchanges their storage without copying a line, so the lock is
            // held briefly whatever the count.
            std::swap(pending_, pendingSpare_);
            spareCount_ = pendingCount_;
            pendingCount_ = 0;
        }
    }
    if (spareCount_ > 0) {
        const int size = static_cast<int>(ring_.size());
        // Lines change places with the ring's oldest, so that their room is kept for the next ones.
        for (size_t i = 0; i < spareCount_; ++i) {
            Entry& e = pendingSpare_[i];
            // With size 3 and head_ 0, the third line goes to slot 2; the fourth lands on slot 0,
            // the oldest, and head_ moves on to 1.
            Entry& slot = ring_[static_cast<size_t>((head_ + count_) % size)];
            slot.level = e.level;
            slot.text.swap(e.text);
            if (count_ < size) ++count_;
            else head_ = (head_ + 1) % size;
            if (!IsLogWindowVisible()) ++unseen_;
        }
        spareCount_ = 0;
        dirty_ = true;
    }
    if (dirty_ && IsLogWindowVisible()) Refresh();
    RefreshPopup();
}

// i counts from the oldest line, and the caller must keep it from 0 to count_ - 1. The text behind
// the reference can change at the next Update.
const std::string& LogViewer::line(int i) const {
    return ring_[static_cast<size_t>((head_ + i) % static_cast<int>(ring_.size()))].text;
}

bool LogViewer::Shown(Engine::LogLevel level) const {
    switch (level) {
        case Engine::LogLevel::Warning: return showWarning;
        case Engine::LogLevel::Error: return showError;
        default: return showInfo;
    }
}

void LogViewer::Refresh() {
    dirty_ = false;
    Engine::UiRect* parent = content.get();
    Engine::Text* templ = lineTemplate.get();
    if (!parent || !templ) return;
    int used = 0;
    for (int i = 0; i < count_; ++i) {
        const Entry& e = ring_[static_cast<size_t>((head_ + i) % static_cast<int>(ring_.size()))];
        if (!Shown(e.level)) continue;
        // Labels are pooled: a new one is made only when more lines pass the filters than there
        // are labels so far.
        if (used >= static_cast<int>(labels_.size())) {
            Engine::Text* made = Engine::Instantiate(*templ, &parent->transform());
            labels_.emplace_back(made);
        }
        Engine::Text* label = labels_[static_cast<size_t>(used)].get();
        ++used;
        if (!label) continue;
        label->SetText(e.text);
        label->color = e.level == Engine::LogLevel::Error     ? errorColor
                       : e.level == Engine::LogLevel::Warning ? warningColor
                                                              : infoColor;
        label->sceneObject().SetActive(true);
    }
    // With 5 labels and 3 shown lines, the last 2 are hidden and kept for later use.
    for (size_t i = static_cast<size_t>(used); i < labels_.size(); ++i)
        if (Engine::Text* label = labels_[i].get()) label->sceneObject().SetActive(false);
}

void LogViewer::RefreshPopup() {
    Engine::UiRect* p = popup.get();
    if (!p) return;
    const bool show = _popupEnabled && !IsLogWindowVisible() && unseen_ > 0;
    if (p->sceneObject().activeSelf() != show) p->sceneObject().SetActive(show);
    // The text is built again only when the count has changed, as this runs on each Update.
    if (show && shownUnseen_ != unseen_) {
        shownUnseen_ = unseen_;
        if (Engine::Text* t = popupText.get()) t->SetText(std::to_string(unseen_) + " new");
    }
}

void LogViewer::SetPopupEnabled(bool enabled) {
    _popupEnabled = enabled;
    RefreshPopup();
}

// A missing window counts as hidden, so new lines keep adding to unseen_.
bool LogViewer::IsLogWindowVisible() const {
    Engine::UiRect* w = logWindow.get();
    return w && w->sceneObject().activeSelf();
}

void LogViewer::ShowLogWindow() {
    if (Engine::UiRect* w = logWindow.get()) w->sceneObject().SetActive(true);
    unseen_ = 0;
    // No count equals -1, so the popup's text is written anew the next time it appears.
    shownUnseen_ = -1;
    dirty_ = true;
    Refresh();
    RefreshPopup();
}

void LogViewer::HideLogWindow() {
    if (Engine::UiRect* w = logWindow.get()) w->sceneObject().SetActive(false);
    RefreshPopup();
}

void LogViewer::ToggleLogWindow() {
    if (IsLogWindowVisible()) HideLogWindow();
    else ShowLogWindow();
}

void LogViewer::SetShowInfo(bool on) {
    showInfo = on;
    // The next Update redraws if the window is visible; otherwise dirty_ stays set until the
    // window is shown.
    dirty_ = true;
}
void LogViewer::SetShowWarning(bool on) {
    showWarning = on;
    dirty_ = true;
}
void LogViewer::SetShowError(bool on) {
    showError = on;
    dirty_ = true;
}

void LogViewer::ClearLog() {
    // Only the indices are reset, so the entries keep their room. Lines still waiting in pending_
    // arrive with the next Update.
    head_ = count_ = unseen_ = 0;
    dirty_ = true;
}

}  // namespace TarvoGames::TarvoConsole

/*
 * Edits an XML list of actions held in memory as text, by byte offsets, and writes nothing to
 * disk. A reader runs GLib's markup parser over the list and records where the root closes and
 * where the actions carrying our id lie. The two edit functions splice a copy of the text at those
 * offsets, so the bytes around the splice are not reformatted. Each edited copy is then parsed
 * again and its count of our actions compared with the expected one before it is handed back.
 */
#include "platform/gtk/thunar_actions.h"

#include <glib.h>

#include <algorithm>
#include <vector>

#include "messages.h"
#include "platform/gtk/desktop_files.h"
#include "platform/gtk/handles.h"

namespace hoopsweep::gtk {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && g_ascii_isspace(s.front())) s.remove_prefix(1);
    while (!s.empty() && g_ascii_isspace(s.back())) s.remove_suffix(1);
    return s;
}

// Byte offsets into the text that was read, `end` being one past the last byte.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// `rootEnd` and `ourActions` mean something only when `readable` is true: a parse that fails half
// way can leave actions already recorded here.
struct ListShape {
    bool readable = false;
    std::string error;
    bool emptyRoot = false;  // written as <actions/>
    Span rootEnd;            // "</actions>", or the "/>" of an empty root
    std::vector<Span> ourActions;
};

// GLib's parser reads the file one byte at a time, so each element it reports can be placed
// exactly: an element ends on the byte being read, and starts at the "<" before it.
class ListReader {
public:
    // Keeps a view, so the text must outlive the reader. One reader serves one read(): depth, root
    // flag and shape are not reset.
    explicit ListReader(std::string_view text) : text_(text) {}

    ListShape read() {
        GMarkupParser parser{};
        parser.start_element = onStart;
        parser.end_element = onEnd;
        parser.text = onText;
        const GMarkupParseContextPtr context(
            g_markup_parse_context_new(&parser, G_MARKUP_DEFAULT_FLAGS, this, nullptr));
        GErrorPtr error;
        bool ok = true;
        // `at_` is both the loop index and what the callbacks use to place an element, so feeding
        // more than one byte per call would give wrong offsets.
        for (at_ = 0; ok && at_ < text_.size(); ++at_)
            ok = g_markup_parse_context_parse(context.get(), text_.data() + at_, 1, out(error));
        // Reports what no single byte can, such as an element still open when the text ends.
        if (ok) ok = g_markup_parse_context_end_parse(context.get(), out(error));
        if (!ok) {
            shape_.error = error ? error->message : "?";
            return shape_;
        }
        if (!sawRoot_) {
            shape_.error = "aucune liste <actions>";
            return shape_;
        }
        shape_.readable = true;
        return shape_;
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
    bool sawRoot_ = false;
    std::size_t actionBegin_ = 0;
    bool inId_ = false;
    std::string id_;
    ListShape shape_;

    std::size_t openingBracket() const {
        const std::size_t lt = text_.rfind('<', at_);
        return lt == std::string_view::npos ? 0 : lt;
    }

    static void fail(GError** error, const char* what) {
        g_set_error_literal(error, G_MARKUP_ERROR, G_MARKUP_ERROR_INVALID_CONTENT, what);
    }

    static void onStart(GMarkupParseContext*, const gchar* name, const gchar**, const gchar**, gpointer data,
                        GError** error) {
        auto* self = static_cast<ListReader*>(data);
        const std::string_view element = name;
        if (self->depth_ == 0) {
            if (element != "actions" || self->sawRoot_) return fail(error, "la racine n'est pas <actions>");
            self->sawRoot_ = true;
        } else if (self->depth_ == 1 && element == "action") {
            self->actionBegin_ = self->openingBracket();
            self->id_.clear();
        } else if (self->depth_ == 2 && element == "unique-id") {
            self->inId_ = true;
        }
        ++self->depth_;
    }

    static void onEnd(GMarkupParseContext*, const gchar* name, gpointer data, GError**) {
        auto* self = static_cast<ListReader*>(data);
        // Lowered before the tests, so that an element closes at the depth at which it opened: 0
        // for the root, 1 for an action, 2 for its id.
        --self->depth_;
        const std::string_view element = name;
        if (self->depth_ == 0) {
            const std::size_t begin = self->openingBracket();
            // "<actions/>" is reported as a start at its "/" and an end at its ">".
            self->shape_.emptyRoot = self->text_[self->at_ - 1] == '/' && self->text_.substr(begin, 2) != "</";
            self->shape_.rootEnd =
                self->shape_.emptyRoot ? Span{self->at_ - 1, self->at_ + 1} : Span{begin, self->at_ + 1};
        } else if (self->depth_ == 1 && element == "action") {
            // Decided at the action's closing tag, since its id may stand anywhere inside it. The
            // spans therefore come out in document order.
            if (trimmed(self->id_) == kThunarActionId)
                self->shape_.ourActions.push_back(Span{self->actionBegin_, self->at_ + 1});
        } else if (self->depth_ == 2 && element == "unique-id") {
            self->inId_ = false;
        }
    }

    static void onText(GMarkupParseContext*, const gchar* text, gsize len, gpointer data, GError**) {
        auto* self = static_cast<ListReader*>(data);
        // Appended, because GLib may deliver one element's text in several pieces.
        if (self->inId_) self->id_.append(text, len);
    }
};

// Leaves `text` empty and `editFailed` false, which tells a list that could not be read from an
// edit that went wrong.
ActionListEdit unreadable(const ListShape& shape) {
    ActionListEdit edit;
    edit.error = shape.error;
    return edit;
}

// The edited list, read again as Thunar will read it: it must still parse and hold `ours` of
// our actions. A list whose elements could not be placed exactly (GLib's parser takes a "<"
// inside an attribute value) would otherwise be cut in the wrong place.
ActionListEdit checked(ActionListEdit edit, int ours) {
    const ListShape after = ListReader(*edit.text).read();
    if (after.readable && static_cast<int>(after.ourActions.size()) == ours) return edit;
    edit.text.reset();
    edit.editFailed = true;
    edit.error = after.readable ? editedListUnreadableText() : after.error;
    return edit;
}

}  // namespace

// Further actions with our id stay as they are; just the first is replaced. `action` must itself
// carry our id, or the count in checked() falls short and the edit is refused.
ActionListEdit withThunarAction(std::string_view list, std::string_view action) {
    const ListShape shape = ListReader(list).read();
    if (!shape.readable) return unreadable(shape);
    ActionListEdit edit;
    edit.found = static_cast<int>(shape.ourActions.size());
    std::string text(list);
    if (!shape.ourActions.empty()) {
        const Span& ours = shape.ourActions.front();
        text.replace(ours.begin, ours.end - ours.begin, action);
    } else if (shape.emptyRoot) {
        // In "<actions/>" the span is bytes 8 to 10, the "/>". Replacing it leaves "<actions",
        // which the new ">" completes before the action and a closing tag follow.
        text.replace(shape.rootEnd.begin, shape.rootEnd.end - shape.rootEnd.begin,
                     ">\n" + std::string(action) + "\n</actions>");
    } else {
        const std::size_t at = shape.rootEnd.begin;
        // With "<actions>\n</actions>", `at` is 10 and byte 9 is a newline, so none is added. An
        // indented closing tag gets one.
        const bool lineStart = at == 0 || text[at - 1] == '\n';
        text.insert(at, (lineStart ? "" : "\n") + std::string(action) + "\n");
    }
    edit.text = std::move(text);
    // Replacing keeps the count and adding to a list with none makes it 1. Taken before `edit` is
    // moved from.
    const int ours = std::max(edit.found, 1);
    return checked(std::move(edit), ours);
}

ActionListEdit withoutThunarAction(std::string_view list, const std::function<bool(std::string_view)>& ours) {
    const ListShape shape = ListReader(list).read();
    if (!shape.readable) return unreadable(shape);
    ActionListEdit edit;
    edit.found = static_cast<int>(shape.ourActions.size());
    std::string text(list);
    // From the last, so the earlier places stay right.
    for (auto it = shape.ourActions.rbegin(); it != shape.ourActions.rend(); ++it) {
        // `ours` is shown the bytes of the untouched list. An action it declines stays, but still
        // counts in `found`.
        if (!ours(list.substr(it->begin, it->end - it->begin))) continue;
        std::size_t end = it->end;
        // Takes the line break after the action too, so that no empty line is left in its place.
        if (end < text.size() && text[end] == '\n') ++end;
        text.erase(it->begin, end - it->begin);
        ++edit.removed;
    }
    edit.text = std::move(text);
    // With 3 found and 2 removed, the edited list must still show 1.
    const int left = edit.found - edit.removed;
    return checked(std::move(edit), left);
}

}  // namespace hoopsweep::gtk

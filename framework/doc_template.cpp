/*
 * Cuts fields out of newline-separated document strings, and builds or reuses the one document and
 * frame of a single-document application. The first opening makes the document and then the frame,
 * which gets the view factory through its creation context; while that document lives, further
 * openings only reinitialise it. CloseDocument takes both down, and also serves the destructor and
 * a first opening whose document does not get ready.
 */
#include "framework/doc_template.h"

#include "framework/document.h"
#include "framework/frame_wnd.h"
#include "framework/resource_module.h"
#include "framework/view.h"
#include "framework/win_app.h"

namespace framework {

std::u16string DocStringField(std::uint32_t resourceId, DocStringIndex index) {
    const std::optional<std::u16string> text = LoadString(resourceId);
    if (!text) {
        return {};
    }
    // With "App\nDoc\nNew" and docName (1), one pass moves start to 4, the next newline is at 7,
    // and the result is "Doc".
    std::size_t start = 0;
    for (int field = 0; field < static_cast<int>(index); ++field) {
        const std::size_t next = text->find(u'\n', start);
        if (next == std::u16string::npos) {
            return {};
        }
        start = next + 1;
    }
    const std::size_t end = text->find(u'\n', start);
    return text->substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
}

CSingleDocTemplate::CSingleDocTemplate(std::uint32_t resourceId, DocumentFactory document,
                                       FrameFactory frame, ViewFactory view)
    : m_resourceId(resourceId),
      m_newDocument(std::move(document)),
      m_newFrame(std::move(frame)),
      m_newView(std::move(view)) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    CloseDocument();
}

std::u16string CSingleDocTemplate::GetDocString(DocStringIndex index) const {
    return DocStringField(m_resourceId, index);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char16_t* path, bool makeVisible) {
    if (m_document) {
        // One document for the whole run: it is reinitialised, never replaced.
        const bool ready =
            path != nullptr ? m_document->OnOpenDocument(path) : m_document->OnNewDocument();
        // A failure here gives the caller null but leaves the document and its frame in place.
        return ready ? m_document.get() : nullptr;
    }
    if (!m_newDocument || !m_newFrame) {
        return nullptr;
    }
    std::unique_ptr<CDocument> document = m_newDocument();
    if (!document) {
        return nullptr;
    }
    document->SetDocTemplate(this);
    // Owned before the frame is made, because the context hands LoadFrame a raw pointer to it.
    m_document = std::move(document);

    std::unique_ptr<CFrameWnd> frame = m_newFrame();
    CCreateContext context{m_newView, m_document.get()};
    if (!frame || !frame->LoadFrame(m_resourceId, m_app, &context)) {
        frame.reset();
        m_document.reset();
        return nullptr;
    }
    m_frame = std::move(frame);
    if (m_app != nullptr && m_app->GetMainWnd() == nullptr) {
        m_app->SetMainWnd(m_frame.get());
    }
    const bool ready =
        path != nullptr ? m_document->OnOpenDocument(path) : m_document->OnNewDocument();
    if (!ready) {
        CloseDocument();
        return nullptr;
    }
    m_frame->InitialUpdateFrame(m_document.get(), makeVisible);
    return m_document.get();
}

void CSingleDocTemplate::CloseDocument() {
    // The frame first (its view with it), then the document.
    std::unique_ptr<CFrameWnd> frame = std::move(m_frame);
    // With both members emptied before the frame is destroyed, a nested CloseDocument finds
    // nothing left to do.
    std::unique_ptr<CDocument> document = std::move(m_document);
    if (frame) {
        frame->DestroyWindow();
    }
    frame.reset();
    document.reset();
}

}  // namespace framework

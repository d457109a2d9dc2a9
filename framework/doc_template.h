#pragma once

// The single-document template: one resource id (menu, icon, document string) and the three
// classes it makes. Opening a document makes the document, the frame and, inside the frame, the
// view; the template owns the document and the frame until they close.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace framework {

class CDocument;
class CFrameWnd;
class CView;
class CWinApp;

// The fields of a document string ("title\ndocName\nfileNewName\nfilterName\nfilterExt\n
// regFileTypeId\nregFileTypeName").
enum class DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName,
};

// Field `index` of document string `resourceId`; empty when the string or the field is missing.
std::u16string DocStringField(std::uint32_t resourceId, DocStringIndex index);

// How the framework makes an object of a class it only knows by description.
template <typename T>
std::function<std::unique_ptr<T>()> RuntimeClass() {
    return [] { return std::make_unique<T>(); };
}

class CSingleDocTemplate {
  public:
    using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;
    using FrameFactory = std::function<std::unique_ptr<CFrameWnd>()>;
    using ViewFactory = std::function<std::unique_ptr<CView>()>;

    CSingleDocTemplate(std::uint32_t resourceId, DocumentFactory document, FrameFactory frame,
                       ViewFactory view);
    ~CSingleDocTemplate();

    // A field of the template's string resource; empty when missing.
    std::u16string GetDocString(DocStringIndex index) const;

    // A new document (no path) or the standard opening of `path`: makes the document, its
    // frame and view, runs the first update and shows the frame. Null on failure, with nothing
    // left behind.
    CDocument* OpenDocumentFile(const char16_t* path, bool makeVisible = true);
    // Destroys the frame and then the document (the document's close).
    void CloseDocument();

    CDocument* GetDocument() const { return m_document.get(); }
    CFrameWnd* GetFrame() const { return m_frame.get(); }

    void SetApp(CWinApp* app) { m_app = app; }

  private:
    std::uint32_t m_resourceId;
    DocumentFactory m_newDocument;
    FrameFactory m_newFrame;
    ViewFactory m_newView;
    CWinApp* m_app = nullptr;
    std::unique_ptr<CDocument> m_document;
    std::unique_ptr<CFrameWnd> m_frame;
};

}  // namespace framework

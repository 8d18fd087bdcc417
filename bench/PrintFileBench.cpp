#include "bench/PrintFileBench.h"

#include "bench/BenchWorksheet.h"
#include "model/CDrawingResources.h"
#include "model/CEditMapper.h"
#include "model/CEditKimeiran.h"
#include "model/CEditPrint.h"
#include "model/CInstalledFontList.h"
#include "elements/CQVXMLNode.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/xml/XmlDom.h"
#include "printfile/FoElementTreeSink.h"
#include "printfile/IndexedTransform.h"
#include "printfile/PrintFileElementReader.h"
#include "printfile/PrintFileImport.h"
#include "printfile/PrintFileNodeBuilder.h"
#include "printfile/ExportModelBuilder.h"
#include "printfile/PrintFileWriter.h"
#include "printfile/SaveTransaction.h"
#include "elements/CFoBuildContext.h"
#include "elements/ElementVocabulary.h"

#include <cstdlib>
#include <memory>

void SetUpScreen(CDC& dc, CEditMapper& mapper)
{
    vako::qt::InstallScreenDC();
    vako::qt::InstallPictureCodec();
    InitDrawingResources();
    HDC screen = GetDC(nullptr);
    dc.CreateCompatibleDC(screen);
    {
        CInstalledFontList fonts;
        fonts.Fill(screen);
    }
    ReleaseDC(nullptr, screen);
    mapper.SetResolution(96, 96, CEditMapper::kDefaultZoom);
}

void LayoutAsWindowShowing(CEditPrint& root, CDC& dc, CEditMapper& mapper, long lastPage)
{
    root.SetLayoutResumer([&root, &dc, &mapper] { LayoutWorksheet(root, &dc, &mapper); });
    root.DeferPlacementOutside(1, lastPage);
    LayoutWorksheet(root, &dc, &mapper);
    root.DeferPlacementOutside(0, 0);
}

OpenTimes TimeOpen(const std::string& path, CDC& dc, CEditMapper& mapper)
{
    OpenTimes times;
    double start = NowMs();
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    if (!document.load(std::string_view(path)))
        return times;
    times.load = NowMs() - start;

    start = NowMs();
    if (!TransformPrintDocument(document, SelectPrintStylesheet(document)))
        return times;
    times.transform = NowMs() - start;

    start = NowMs();
    std::unique_ptr<CQVXMLNode> tree(CreateNodeFromElement(document.documentElement()));
    times.elements = NowMs() - start;

    {
        CEditPrint root;
        start = NowMs();
        CPrintFileNodeBuilder(root).BuildBlockNodes(tree.get(), &root);
        times.nodes = NowMs() - start;
        tree.reset();

        start = NowMs();
        LayoutWorksheet(root, &dc, &mapper);
        times.layout = NowMs() - start;
        times.paragraphs = root.GetChildCount();
        times.pages = root.GetPageCount();
    }

    {
        IXMLDOMDocumentPtr again = IXMLDOMDocumentPtr::Create();
        if (!again.load(std::string_view(path)))
            return times;
        std::unique_ptr<CQVXMLNode> tree;
        start = NowMs();
        IXMLDOMNodePtr stylesheet = SelectPrintStylesheet(again);
        again.documentElement().removeChild(stylesheet);
        FoElementTreeSink sink;
        if (IndexedTransformTo(again, stylesheet, sink) && sink.Taken()) {
            tree = sink.TakeTree();
        } else {
            // The long way takes the stylesheet out itself.
            again.documentElement().appendChild(stylesheet);
            if (TransformPrintDocument(again, stylesheet))
                tree.reset(CreateNodeFromElement(again.documentElement()));
        }
        times.transformToElements = NowMs() - start;
        if (!tree)
            return times;
    }

    {
        CEditPrint imported;
        start = NowMs();
        const int result = LoadPrintFile(&imported, path.c_str());
        LayoutWorksheet(imported, &dc, &mapper);
        times.import = NowMs() - start;
        times.ok = result == 1;
    }

    {
        // What the editor's window waits for before its first paint: the
        // open and the layout of the pages it shows (the first two at the
        // editor's first zoom); the rest is laid out when something reads it.
        // (On the heap the import above gave back, as the import had the
        // stages'.)
        constexpr LONG kWindowPages = 2;
        CEditPrint shown;
        start = NowMs();
        times.ok = times.ok && LoadPrintFile(&shown, path.c_str()) == 1;
        LayoutAsWindowShowing(shown, dc, mapper, kWindowPages);
        times.importToWindow = NowMs() - start;
        shown.SetLayoutResumer(nullptr);
    }
    return times;
}

SaveTimes TimeSave(CEditPrint& root, const std::string& path)
{
    SaveTimes times;
    CSaveTransaction transaction{CString(path.c_str())};
    root.SetFilePath(CString(path.c_str()));
    root.ClearSavedSideFiles();
    double start = NowMs();
    CExportModelBuilder builder(root, &transaction);
    std::unique_ptr<CQVXMLNode> nameBox(NewExportElement(ElementKind::FoBlockContainer));
    CFoBuildContext nameBoxContext;
    builder.BuildFoTree(&root.GetNameBox(), nameBox.get(), &nameBoxContext);
    std::unique_ptr<CQVXMLNode> flow(NewExportElement(ElementKind::FoFlow));
    CFoBuildContext context;
    builder.BuildFoTree(&root, flow.get(), &context);
    times.model = NowMs() - start;

    CPrintFileWriter writer(root);
    start = NowMs();
    if (!writer.BuildDocument(flow.get(), nameBox.get()))
        return times;
    times.dom = NowMs() - start;

    start = NowMs();
    const CString staged = transaction.StagePrintFile(CString(path.c_str()));
    times.ok = writer.SaveDocument(staged) && transaction.Commit();
    times.file = NowMs() - start;
    return times;
}

bool ExtractStylesheet(const std::string& path, const std::string& stylesheetPath)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    if (!document.load(std::string_view(path)))
        return false;
    const IXMLDOMNodePtr stylesheet = SelectPrintStylesheet(document);
    if (!stylesheet)
        return false;
    IXMLDOMDocumentPtr alone = IXMLDOMDocumentPtr::Create();
    if (!alone.loadXML(stylesheet.xml()))
        return false;
    alone.save(std::string_view(stylesheetPath), XmlFileEncoding::Utf16);
    return true;
}

double TimeCommand(const std::string& command)
{
    const double start = NowMs();
    const int status = std::system(command.c_str());
    return status == 0 ? NowMs() - start : -1;
}

double MedianOf(std::vector<double> values)
{
    return Percentile(std::move(values), 0.5);
}

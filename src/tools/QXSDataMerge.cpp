/*
 * Builds one .docx that repeats a letter for each row of a query, with its merge fields turned
 * into runs of column values. Execute unzips the letter, collects its header and footer parts and
 * hands the document part to MergeDocumentXml, which walks the rows. On each row a callback makes
 * that row's headers and footers while the query stands on it, and the same class fills both these
 * parts and the body copy. The relationship and content type lists grow during the walk, so they
 * are written back only after it.
 */
#include "QXSDataMerge.h"
#include "core/Exception.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include "os/OsInfo.h"
#include "os/ZipFile.h"
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtXml/QDomDocument>

namespace {

TQXSWordMerge::TAbreDocumento& MergeOpener()
{
  static TQXSWordMerge::TAbreDocumento opener = [](const QString& FileName, bool) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(FileName)))
      throw Exception(
          QStringLiteral("Não foi possível abrir o documento \"%1\".").arg(QDir::toNativeSeparators(FileName)));
  };
  return opener;
}

// The column name of a merge field instruction (" MERGEFIELD NOME \* MERGEFORMAT ");
// empty for other fields.
QString MergeFieldName(const QString& Instr)
{
  const QStringList words = Instr.simplified().split(u' ', Qt::SkipEmptyParts);
  if (words.size() < 2 || words[0].compare(QStringLiteral("MERGEFIELD"), Qt::CaseInsensitive) != 0)
    return QString();
  QString name = words[1];
  if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
    name = name.mid(1, name.size() - 2);
  return name;
}

// Fills merge fields from whatever row the query stands on at the time of the call. It keeps no
// values, so the caller moves the query between calls to Fill.
class TMergeRow {
public:
  explicit TMergeRow(TDataSet* Query) : FQuery(Query) {}

  QString Value(const QString& Name) const
  {
    TField* f = FQuery->FindField(Name);
    if (!f)
      throw Exception(QStringLiteral("O campo de mesclagem \"%1\" não existe no resultado da consulta.").arg(Name));
    return f->IsNull() ? QString() : f->AsString();
  }

  // A run with the text (line breaks as breaks), formatted as Format (a w:rPr or null).
  QDomElement Run(QDomDocument& Doc, const QString& Text, const QDomElement& Format) const
  {
    QDomElement r = Doc.createElement(QStringLiteral("w:r"));
    if (!Format.isNull())
      r.appendChild(Format.cloneNode(true));
    // A CR LF pair becomes one line feed first, so "Rua A\r\nCasa 2" gives two texts with a single
    // w:br between them. An empty text still gives one empty w:t.
    const QStringList lines = QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
      if (i > 0)
        r.appendChild(Doc.createElement(QStringLiteral("w:br")));
      QDomElement t = Doc.createElement(QStringLiteral("w:t"));
      t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
      t.appendChild(Doc.createTextNode(lines[i]));
      r.appendChild(t);
    }
    return r;
  }

  // Replaces the merge fields under Node by runs of their values.
  void Fill(QDomDocument& Doc, QDomNode Node) const
  {
    // simple fields
    QDomNodeList simples = Node.toElement().elementsByTagName(QStringLiteral("w:fldSimple"));
    // The node list follows the tree as it changes, so the elements are copied out before any of
    // them is replaced.
    QList<QDomElement> list;
    for (int i = 0; i < simples.size(); ++i)
      list << simples.at(i).toElement();
    for (QDomElement& e : list) {
      const QString name = MergeFieldName(e.attribute(QStringLiteral("w:instr")));
      if (name.isEmpty())
        continue;
      const QDomElement format = e.firstChildElement(QStringLiteral("w:r")).firstChildElement(QStringLiteral("w:rPr"));
      e.parentNode().replaceChild(Run(Doc, Value(name), format), e);
    }
    // complex fields: begin, instruction, separate, result, end among the runs of one parent
    QDomNodeList begins = Node.toElement().elementsByTagName(QStringLiteral("w:fldChar"));
    QList<QDomElement> runs;
    for (int i = 0; i < begins.size(); ++i) {
      const QDomElement c = begins.at(i).toElement();
      if (c.attribute(QStringLiteral("w:fldCharType")) == QStringLiteral("begin"))
        runs << c.parentNode().toElement();
    }
    for (QDomElement& first : runs) {
      // Begin runs are listed in document order, outer fields first. Replacing an outer merge
      // field takes the fields nested in it out of the tree, and their runs then have no parent.
      // An outer field of another kind stays, and the merge field nested in it is replaced in
      // place.
      QDomNode parent = first.parentNode();
      if (parent.isNull())
        continue;
      QString instr;
      QList<QDomNode> span;
      QDomElement format;
      bool result = false, closed = false;
      // Depth counts the begin marks still open. For a field with one nested inside it goes 1, 2,
      // 1, 0, and only the end that reaches 0 closes the span. Instruction text and format are
      // read at depth 1, so those of the nested field do not mix in.
      int depth = 0;
      for (QDomNode n = first; !n.isNull(); n = n.nextSibling()) {
        span << n;
        const QDomElement r = n.toElement();
        const QDomElement c = r.firstChildElement(QStringLiteral("w:fldChar"));
        const QString type = c.isNull() ? QString() : c.attribute(QStringLiteral("w:fldCharType"));
        if (type == QStringLiteral("begin")) {
          ++depth;
        } else if (type == QStringLiteral("end")) {
          if (--depth == 0) {
            closed = true;
            break;
          }
        } else if (type == QStringLiteral("separate") && depth == 1) {
          result = true;
        } else if (depth == 1 && !result) {
          const QDomElement t = r.firstChildElement(QStringLiteral("w:instrText"));
          if (!t.isNull())
            instr += t.text();
        } else if (depth == 1 && result && format.isNull()) {
          format = r.firstChildElement(QStringLiteral("w:rPr"));
        }
      }
      const QString name = MergeFieldName(instr);
      // A field whose end is not among the siblings of its begin, for instance one that runs on
      // into another paragraph, is left as it was.
      if (!closed || name.isEmpty())
        continue;
      const QDomElement run = Run(Doc, Value(name), format);
      // The new run goes in before the span is removed, because first must still be a child of
      // parent to mark the place.
      parent.insertBefore(run, first);
      for (QDomNode& n : span)
        parent.removeChild(n);
    }
  }

private:
  TDataSet* FQuery;
};

}  // namespace

TQXSWordMerge::TAbreDocumento TQXSWordMerge::SetAbreDocumento(TAbreDocumento Opener)
{
  TAbreDocumento old = MergeOpener();
  MergeOpener() = std::move(Opener);
  return old;
}

namespace {

// Points the header and footer references of a section at the parts of its row.
void MergeSectionRefs(QDomElement SectPr, const QHash<QString, QString>& Ids)
{
  if (Ids.isEmpty() || SectPr.isNull())
    return;
  for (QDomElement e = SectPr.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    if (e.tagName() != QStringLiteral("w:headerReference") && e.tagName() != QStringLiteral("w:footerReference"))
      continue;
    const QString id = Ids.value(e.attribute(QStringLiteral("r:id")));
    if (!id.isEmpty())
      e.setAttribute(QStringLiteral("r:id"), id);
  }
}

}  // namespace

QByteArray MergePartXml(const QByteArray& PartXml, TDataSet* Query)
{
  QDomDocument doc;
  // Namespace processing is off, so element names keep their prefix as written and match the
  // literal "w:" names used in the lookups.
  if (!doc.setContent(PartXml, false))
    throw Exception(QStringLiteral("O documento da Mala Direta não é um documento válido."));
  TMergeRow(Query).Fill(doc, doc.documentElement());
  return doc.toByteArray(-1);
}

// When the body ends in section settings, three rows give letter 1, a paragraph with section
// settings, letter 2, another such paragraph, letter 3 and the body's own settings. Every row but
// the last closes its section with a copy, and the last one uses the original.
QByteArray MergeDocumentXml(const QByteArray& DocumentXml, TDataSet* Query, const TMergeSectionParts& SectionParts)
{
  QDomDocument doc;
  if (!doc.setContent(DocumentXml, false))
    throw Exception(QStringLiteral("O documento da Mala Direta não é um documento válido."));
  QDomElement body = doc.documentElement().firstChildElement(QStringLiteral("w:body"));
  if (body.isNull())
    throw Exception(QStringLiteral("O documento da Mala Direta não é um documento válido."));
  // the letter: everything in the body but its final section settings
  QDomElement sectPr;
  QList<QDomNode> letter;
  for (QDomNode n = body.firstChild(); !n.isNull(); n = n.nextSibling()) {
    if (n.isElement() && n.toElement().tagName() == QStringLiteral("w:sectPr") && n.nextSibling().isNull())
      sectPr = n.toElement();
    else
      letter << n;
  }
  // The handles in letter keep the nodes alive after they leave the body, so each row can clone
  // them unfilled.
  for (QDomNode& n : letter)
    body.removeChild(n);

  // The walk moves the caller's query, so its position and its controls are restored on both ways
  // out; the catch block repeats these steps before it rethrows.
  const TBookmark mark = Query->GetBookmark();
  Query->DisableControls();
  try {
    const TMergeRow row(Query);
    bool first = true;
    QHash<QString, QString> ids;
    for (Query->First(); !Query->Eof(); Query->Next()) {
      if (!first) {
        // the section of the previous row ends with a page break
        QDomElement p = doc.createElement(QStringLiteral("w:p"));
        QDomElement pPr = doc.createElement(QStringLiteral("w:pPr"));
        QDomElement sect =
            sectPr.isNull() ? doc.createElement(QStringLiteral("w:sectPr")) : sectPr.cloneNode(true).toElement();
        // Here ids still holds the parts of the previous row, the one this section closes; those
        // of the new row are fetched further down.
        MergeSectionRefs(sect, ids);
        pPr.appendChild(sect);
        p.appendChild(pPr);
        body.insertBefore(p, sectPr);
      }
      first = false;
      if (SectionParts)
        ids = SectionParts();
      QDomElement holder = doc.createElement(QStringLiteral("w:body"));
      for (const QDomNode& n : letter)
        holder.appendChild(n.cloneNode(true));
      // Filling happens in a detached holder, so the search for fields sees this row's copy alone
      // and not the rows already merged.
      row.Fill(doc, holder);
      const QDomNodeList secoes = holder.elementsByTagName(QStringLiteral("w:sectPr"));
      for (int i = 0; i < secoes.size(); ++i)
        MergeSectionRefs(secoes.at(i).toElement(), ids);
      while (!holder.firstChild().isNull())
        body.insertBefore(holder.firstChild(), sectPr);
    }
    // The original settings are changed last: the clones made in the loop need the letter's old
    // ids, because ids is looked up by them.
    MergeSectionRefs(sectPr, ids);
  } catch (...) {
    Query->GotoBookmark(mark);
    Query->EnableControls();
    throw;
  }
  Query->GotoBookmark(mark);
  Query->EnableControls();
  return doc.toByteArray(-1);
}

QString TQXSWordMerge::Execute(TDataSet* Query, const QString& FileName, bool View)
{
  if (!Query || !Query->Active() || Query->IsEmpty())
    throw Exception(QStringLiteral("Não existem dados para serem enviados ao Microsoft Word!"));
  QList<TZipEntry> entries = ReadZipFile(FileName);
  const QString relsName = QStringLiteral("word/_rels/document.xml.rels");
  const QString typesName = QStringLiteral("[Content_Types].xml");
  // the headers and footers the document refers to
  struct TParte {
    QString Id, Type, Target, ContentType;
    QByteArray Xml;
  };
  QList<TParte> partes;
  QDomDocument rels, types;
  // If either list does not parse, partes stays empty and all rows share the letter's own headers
  // and footers.
  if (rels.setContent(ZipEntryData(entries, relsName), false) &&
      types.setContent(ZipEntryData(entries, typesName), false)) {
    const QDomNodeList lista = rels.documentElement().elementsByTagName(QStringLiteral("Relationship"));
    for (int i = 0; i < lista.size(); ++i) {
      const QDomElement r = lista.at(i).toElement();
      const QString type = r.attribute(QStringLiteral("Type"));
      const QString target = r.attribute(QStringLiteral("Target"));
      // Only targets relative to the word folder are taken, and the .xml ending is needed because
      // the per-row name is built by cutting off four characters.
      if ((!type.endsWith(QStringLiteral("/header")) && !type.endsWith(QStringLiteral("/footer"))) ||
          !target.endsWith(QStringLiteral(".xml")) || target.startsWith(u'/'))
        continue;
      TParte p{r.attribute(QStringLiteral("Id")), type, target, QString(),
               ZipEntryData(entries, QStringLiteral("word/") + target)};
      const QDomNodeList overrides = types.documentElement().elementsByTagName(QStringLiteral("Override"));
      for (int k = 0; k < overrides.size(); ++k)
        if (overrides.at(k).toElement().attribute(QStringLiteral("PartName")) == QStringLiteral("/word/") + target)
          p.ContentType = overrides.at(k).toElement().attribute(QStringLiteral("ContentType"));
      if (!p.Xml.isEmpty())
        partes << p;
    }
  }
  // every row gets its own copies, filled with its values
  QList<TZipEntry> novas;
  int linha = 0;
  // Runs inside MergeDocumentXml while Query stands on the row to be merged. On row 2 a part
  // header1.xml with id rId7 gives header1_m2.xml and rId7_m2, and the hash maps rId7 to rId7_m2.
  // New parts collect in novas, since the loop that started the merge still holds a reference into
  // entries, which must not grow meanwhile.
  const TMergeSectionParts porLinha = [&]() {
    QHash<QString, QString> ids;
    ++linha;
    for (const TParte& p : partes) {
      const QString target = p.Target.chopped(4) + QStringLiteral("_m%1.xml").arg(linha);
      const QString id = QStringLiteral("%1_m%2").arg(p.Id).arg(linha);
      novas << TZipEntry{QStringLiteral("word/") + target, MergePartXml(p.Xml, Query)};
      QDomElement r = rels.createElement(QStringLiteral("Relationship"));
      r.setAttribute(QStringLiteral("Id"), id);
      r.setAttribute(QStringLiteral("Type"), p.Type);
      r.setAttribute(QStringLiteral("Target"), target);
      rels.documentElement().appendChild(r);
      if (!p.ContentType.isEmpty()) {
        QDomElement o = types.createElement(QStringLiteral("Override"));
        o.setAttribute(QStringLiteral("PartName"), QStringLiteral("/word/") + target);
        o.setAttribute(QStringLiteral("ContentType"), p.ContentType);
        types.documentElement().appendChild(o);
      }
      ids.insert(p.Id, id);
    }
    return ids;
  };
  bool found = false;
  for (TZipEntry& e : entries)
    if (e.Name == QStringLiteral("word/document.xml")) {
      e.Data = MergeDocumentXml(e.Data, Query, partes.isEmpty() ? TMergeSectionParts() : porLinha);
      found = true;
    }
  if (!found)
    throw Exception(QStringLiteral("O documento da Mala Direta não é um documento válido."));
  if (!partes.isEmpty()) {
    for (TZipEntry& e : entries)
      if (e.Name == relsName)
        e.Data = rels.toByteArray(-1);
      else if (e.Name == typesName)
        e.Data = types.toByteArray(-1);
    entries << novas;
  }
  QString out = OutputFile;
  // For carta.v2.docx the default name is "carta.v2 - Mala Direta.docx", as completeBaseName drops
  // the last extension only.
  if (out.isEmpty())
    out = QDir(QxTempDir()).filePath(QFileInfo(FileName).completeBaseName() + QStringLiteral(" - Mala Direta.docx"));
  WriteZipFile(out, entries);
  MergeOpener()(out, View);
  return out;
}

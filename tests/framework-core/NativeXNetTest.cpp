/*
 * Drives the conversion between provider datasets and XML in both directions: datasets written as
 * a schema followed by rows, and diffgrams read back into a client dataset as its change log. One
 * fixture has a single table, the next a master with two details, and the last sends read and save
 * requests through a provider to a real table. Small builders make the diffgram texts, and the
 * resulting deltas are flattened to short strings, so that one comparison covers row order,
 * status, new values and old values. The reading tests open the client with PacketRecords at 0
 * first, so that it has its fields but no rows before the diffgram is loaded.
 */
#include "DbFixture.h"
#include "QXSBDE.h"
#include "QXSMidas.h"
#include "QXSNativeXNet.h"
#include "core/Exception.h"
#include "db/TDataSource.h"
#include "db/TField.h"
#include "core/Currency.h"
#include <QtCore/QLocale>
#include <QtXml/QDomDocument>
#include <gtest/gtest.h>

namespace {

// A provider "dspItem" over an in-memory source "ITEM" and a client dataset fed by it.
class NativeXNet : public ::testing::Test {
protected:
  void SetUp() override
  {
    // The object name is what the XML uses as table name: the tests look for ITEM in the schema
    // and as the tag of the rows. The provider's name becomes the root element in the same way.
    Source.setObjectName(QStringLiteral("ITEM"));
    Source.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
    Source.FieldDefs()->Add(QStringLiteral("NOME"), ftString, 20);
    Source.FieldDefs()->Add(QStringLiteral("MEDIDA"), ftFloat);
    Source.FieldDefs()->Add(QStringLiteral("ATIVO"), ftBoolean);
    Source.FieldDefs()->Add(QStringLiteral("DATA"), ftDateTime);
    Source.FieldDefs()->Add(QStringLiteral("FOTO"), ftBlob);
    Source.CreateDataSet();
    Provider.SetName(QStringLiteral("dspItem"));
    Provider.SetDataSet(&Source);
    Client.SetProvider(&Provider);
  }
  QDomDocument Parse(const QString& Xml)
  {
    QDomDocument doc;
    // A parse failure is recorded but does not stop the test; the caller then gets a document
    // without the expected elements, and its own checks fail too.
    EXPECT_TRUE(doc.setContent(Xml)) << Xml.toStdString();
    return doc;
  }
  // Members are destroyed in reverse order, so the client goes before the provider it reads from,
  // and the provider before its source. Keep this order when adding members.
  TClientDataSet Source;
  TDataSetProvider Provider;
  TClientDataSet Client;
};

TEST_F(NativeXNet, EmptyDataGivesTheSchemaAndNoRows)
{
  Client.Open();
  const QDomDocument doc = Parse(TNativeXNet::WriteDataSetXML(&Provider, &Client));
  const QDomElement root = doc.documentElement();
  EXPECT_EQ(root.tagName(), QStringLiteral("dspItem"));
  const QDomElement schema = root.firstChildElement();
  EXPECT_EQ(schema.tagName(), QStringLiteral("xs:schema"));
  EXPECT_EQ(schema.attribute(QStringLiteral("id")), QStringLiteral("dspItem"));
  EXPECT_EQ(schema.attribute(QStringLiteral("xmlns:msdata")), QStringLiteral("urn:schemas-microsoft-com:xml-msdata"));
  // Rows would follow the schema as its siblings, so no sibling means no rows.
  EXPECT_TRUE(schema.nextSiblingElement().isNull());
  const QDomElement ds = schema.firstChildElement();
  EXPECT_EQ(ds.attribute(QStringLiteral("msdata:IsDataSet")), QStringLiteral("true"));
  EXPECT_EQ(ds.attribute(QStringLiteral("msdata:Locale")), QStringLiteral("pt-BR"));
  // Each step goes one element down: two wrappers lie between the dataset element and its table.
  // The column loop below passes two more wrappers inside the table in the same way.
  const QDomElement table = ds.firstChildElement().firstChildElement().firstChildElement();
  EXPECT_EQ(table.attribute(QStringLiteral("name")), QStringLiteral("ITEM"));
  QStringList columns;
  for (QDomElement c = table.firstChildElement().firstChildElement().firstChildElement(); !c.isNull();
       c = c.nextSiblingElement())
    columns << c.attribute(QStringLiteral("name")) + u'=' + c.attribute(QStringLiteral("type")) + u'/' +
                   c.attribute(QStringLiteral("minOccurs"));
  // All columns have minOccurs 0, which the row format needs because a null field is left out of
  // its row.
  EXPECT_EQ(columns, (QStringList{"ID=xs:int/0", "NOME=xs:string/0", "MEDIDA=xs:double/0", "ATIVO=xs:boolean/0",
                                  "DATA=xs:dateTime/0", "FOTO=xs:base64Binary/0"}));
}

TEST_F(NativeXNet, RowsOmitNullsAndWriteNumbersDatesAndBlobsInOneFixedForm)
{
  // A default QLocale copies the current default, which is put back right after the write so that
  // later tests are not affected. Brazilian Portuguese has a decimal comma, so a writer that
  // followed the locale would give 1,5 where 1.5 is expected.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9, 25));
  const QByteArray photo(100, 'x');
  Source.AppendRecord({1, QStringLiteral("bloco"), 1.5, true, when, photo});
  // A record without values has all its fields null; it must still appear, as an empty element.
  Source.AppendRecord({});
  Client.Open();
  const QString xml = TNativeXNet::WriteDataSetXML(&Provider, &Client);
  QLocale::setDefault(saved);
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>")));
  const QDomDocument doc = Parse(xml);
  const QDomElement row = doc.documentElement().firstChildElement(QStringLiteral("ITEM"));
  auto text = [&row](const char* Name) { return row.firstChildElement(QString::fromLatin1(Name)).text(); };
  EXPECT_EQ(text("ID"), QStringLiteral("1"));
  EXPECT_EQ(text("MEDIDA"), QStringLiteral("1.5"));
  EXPECT_EQ(text("ATIVO"), QStringLiteral("true"));
  // The expected zone comes from the machine running the test, as the date is in local time. An
  // offset of -10800 seconds is -180 minutes and gives -03:00; the sign is written apart so that
  // hours and minutes can be padded from the absolute value.
  const int offset = when.offsetFromUtc() / 60;
  const QString zone = offset == 0 ? QStringLiteral("Z")
                                   : QStringLiteral("%1%2:%3")
                                         .arg(offset < 0 ? u'-' : u'+')
                                         .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                                         .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
  EXPECT_EQ(text("DATA"), QStringLiteral("2024-03-05T14:07:09.025") + zone);
  const QString b64 = text("FOTO");
  // 100 bytes make 136 base64 characters, so the text needs a line break, and the first one must
  // come after 76 characters. The breaks are removed before decoding.
  EXPECT_EQ(b64.indexOf(QStringLiteral("\r\n")), 76);
  EXPECT_EQ(QByteArray::fromBase64(QString(b64).remove(u'\r').remove(u'\n').toLatin1()), photo);
  const QDomElement empty = row.nextSiblingElement();
  EXPECT_EQ(empty.tagName(), QStringLiteral("ITEM"));
  EXPECT_FALSE(empty.hasChildNodes());
}

QString DiffGram(const QString& Current, const QString& Before)
{
  QString xml = QStringLiteral(
                    "<diffgr:diffgram xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\" "
                    "xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\"><dspItem>") +
                Current + QStringLiteral("</dspItem>");
  // Null and empty differ here: a null Before leaves the section out, while an empty string that
  // is not null would write an empty section.
  if (!Before.isNull())
    xml += QStringLiteral("<diffgr:before>") + Before + QStringLiteral("</diffgr:before>");
  return xml + QStringLiteral("</diffgr:diffgram>");
}

QString Row(int Order, int Id, const char* Name, const char* Changes = nullptr, const char* Medida = "2.25")
{
  // Order fills both the id and the row order, so calling this with the same Order for the current
  // and the before part gives both images of a record the same identity. The last two texts go in
  // through one arg call, so a percent sign with a digit in the name is not taken for a
  // placeholder.
  return QStringLiteral(
             "<ITEM diffgr:id=\"ITEM%1\" "
             "msdata:rowOrder=\"%1\"%2><ID>%3</ID><NOME>%4</NOME><MEDIDA>%5</MEDIDA></ITEM>")
      .arg(Order)
      .arg(Changes ? QStringLiteral(" diffgr:hasChanges=\"%1\"").arg(QString::fromLatin1(Changes)) : QString())
      .arg(Id)
      .arg(QString::fromUtf8(Name), QString::fromLatin1(Medida));
}

// Writes each delta row as status, ID and NOME, with the old NOME after a < when the row keeps
// original values: a rename of record 2 reads M:2,novo nome<velho nome. Values are taken by
// position, so the first two fields must stay ID and NOME. M stands for whatever is neither
// inserted nor deleted.
QStringList DeltaText(const TDataPacket& P)
{
  QStringList out;
  for (const TPacketRow& r : P.Rows) {
    const char* k = r.Status == usInserted ? "I" : (r.Status == usDeleted ? "D" : "M");
    out << QString::fromLatin1(k) + u':' + r.Values.value(0).toString() + u',' + r.Values.value(1).toString() +
               (r.Orig.isEmpty() ? QString() : u'<' + r.Orig.value(1).toString());
  }
  return out;
}

TEST_F(NativeXNet, DiffGramBecomesTheChangeLog)
{
  Client.PacketRecords = 0;
  Client.Open();
  // Covers the four states a record can have. Row 0 has no hasChanges and is unchanged, row 1 is
  // in both parts and is modified, row 2 is marked inserted, and row 3 is in the before part
  // alone, which means it was deleted.
  const QString text =
      DiffGram(Row(0, 1, "igual") + Row(1, 2, "novo nome", "modified") + Row(2, 3, "incluído", "inserted"),
               Row(1, 2, "velho nome") + Row(3, 4, "excluído"));
  TNativeXNet::ReadDiffGram(&Provider, &Client, text);
  EXPECT_EQ(Client.ChangeCount(), 3);
  // A deleted row carries the same values as current and as original, so its name shows twice.
  // Three records remain visible: the unchanged, the modified and the inserted one.
  EXPECT_EQ(DeltaText(Client.Delta()),
            (QStringList{"M:2,novo nome<velho nome", "I:3,incluído", "D:4,excluído<excluído"}));
  EXPECT_EQ(Client.RecordCount(), 3);
  Client.First();
  EXPECT_DOUBLE_EQ(Client.FieldByName(QStringLiteral("MEDIDA"))->AsFloat(), 2.25);
}

TEST_F(NativeXNet, OnlyACurrentPartLogsOnlyInsertedRows)
{
  Client.PacketRecords = 0;
  Client.Open();
  // Without a before part, the row that has no hasChanges is still loaded, but as existing data:
  // two records, one logged change.
  TNativeXNet::ReadDiffGram(&Provider, &Client, DiffGram(Row(0, 1, "a") + Row(1, 2, "b", "inserted"), QString()));
  EXPECT_EQ(Client.RecordCount(), 2);
  EXPECT_EQ(DeltaText(Client.Delta()), (QStringList{"I:2,b"}));
}

TEST_F(NativeXNet, MalformedXmlAndBadRowOrdersChangeNothing)
{
  Client.PacketRecords = 0;
  Client.Open();
  EXPECT_THROW(TNativeXNet::ReadDiffGram(&Provider, &Client, QStringLiteral("<diffgr:diffgram><dspItem><ITEM>")),
               Exception);
  EXPECT_EQ(Client.RecordCount(), 0);
  // The row is an insert, so if it got in before the bad order was noticed, ChangeCount would show
  // it.
  QString bad = DiffGram(Row(0, 1, "a", "inserted"), QString());
  bad.replace(QStringLiteral("rowOrder=\"0\""), QStringLiteral("rowOrder=\"x\""));
  EXPECT_THROW(TNativeXNet::ReadDiffGram(&Provider, &Client, bad), EConvertError);
  EXPECT_EQ(Client.ChangeCount(), 0);
}

// Orders "PEDIDO" served by "dspPedido" with their items "ITEM" and instalments
// "PARCELA" nested: two detail datasets of the provider's dataset.
class NativeXNetNested : public ::testing::Test {
protected:
  void SetUp() override
  {
    Pedido.setObjectName(QStringLiteral("PEDIDO"));
    Pedido.FieldDefs()->Add(QStringLiteral("ID"), ftInteger);
    Pedido.FieldDefs()->Add(QStringLiteral("CLIENTE"), ftString, 20);
    Pedido.CreateDataSet();
    // The master is created and attached to PedidoSource before Detail links the detail datasets
    // to that source.
    PedidoSource.SetDataSet(&Pedido);
    Detail(Item, "ITEM", "SEQ", ftFloat);
    Detail(Parcela, "PARCELA", "NUM", ftBCD);
    // Order N gets N items and N instalments, so order 1 has one of each and order 2 has two. The
    // different counts show whether details land under the right order. Item values are 1.5 times
    // n; a raw currency of 25000 stands for 2.5, so the instalments are 2.5 and 5.
    for (int id = 1; id <= 2; ++id) {
      Pedido.AppendRecord({id, QStringLiteral("C%1").arg(id)});
      for (int n = 1; n <= id; ++n) {
        Item.AppendRecord({id, n, 1.5 * n});
        Parcela.AppendRecord({id, n, QVariant::fromValue(Currency::FromRaw(25000 * n))});
      }
    }
    Provider.SetName(QStringLiteral("dspPedido"));
    Provider.SetDataSet(&Pedido);
    Client.SetProvider(&Provider);
  }
  void Detail(TClientDataSet& D, const char* Name, const char* Key, TFieldType ValueType)
  {
    D.setObjectName(QString::fromLatin1(Name));
    D.FieldDefs()->Add(QStringLiteral("PEDIDO"), ftInteger);
    D.FieldDefs()->Add(QString::fromLatin1(Key), ftInteger);
    D.FieldDefs()->Add(QStringLiteral("VALOR"), ValueType);
    D.CreateDataSet();
    // The index fields of the detail pair with the master fields by position: PEDIDO in the detail
    // must equal ID in the order. This link is also what the expected xs:keyref entries are
    // checked against.
    D.SetIndexFieldNames(QStringLiteral("PEDIDO"));
    D.SetMasterFields(QStringLiteral("ID"));
    D.SetMasterSource(&PedidoSource);
  }
  TClientDataSet* Nested(TDataSet* Ds, const char* Name)
  {
    // Name must be a nested dataset field of Ds, since the cast result is used at once. The
    // dataset returned shows the details of the record Ds stands on, so its count changes when Ds
    // moves.
    return qobject_cast<TDataSetField*>(Ds->FieldByName(QString::fromLatin1(Name)))->NestedDataSet();
  }
  TClientDataSet Pedido, Item, Parcela;
  TDataSource PedidoSource;
  TDataSetProvider Provider;
  TClientDataSet Client;
};

QString NestedDiffGram(const QString& Current, const QString& Before)
{
  // The same envelope as DiffGram, with the nested provider's name around the rows and the same
  // difference between a null and an empty Before.
  QString xml = QStringLiteral(
                    "<diffgr:diffgram xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\" "
                    "xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\"><dspPedido>") +
                Current + QStringLiteral("</dspPedido>");
  if (!Before.isNull())
    xml += QStringLiteral("<diffgr:before>") + Before + QStringLiteral("</diffgr:before>");
  return xml + QStringLiteral("</diffgr:diffgram>");
}

// A row element of a table: its fields as "NAME=value" texts.
QString XRow(const char* Table, int Order, const QStringList& Fields, const char* Changes = nullptr)
{
  // Unlike Row, this writes no diffgr:id. Current and before rows of a table can therefore be
  // paired only by table name and row order, and each table numbers its own rows.
  QString out =
      QStringLiteral("<%1 msdata:rowOrder=\"%2\"%3>")
          .arg(QString::fromLatin1(Table))
          .arg(Order)
          .arg(Changes ? QStringLiteral(" diffgr:hasChanges=\"%1\"").arg(QString::fromLatin1(Changes)) : QString());
  for (const QString& f : Fields) {
    // The text is split at the first equals sign only, so a value may contain others. Values go in
    // unescaped and must already be valid XML text.
    const QString name = f.section(u'=', 0, 0);
    out += QStringLiteral("<%1>%2</%1>").arg(name, f.section(u'=', 1));
  }
  return out + QStringLiteral("</%1>").arg(QString::fromLatin1(Table));
}

TEST_F(NativeXNetNested, NestedTablesAreWrittenAsSiblingTablesWithTheirKeys)
{
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  Client.Open();
  const QString xml = TNativeXNet::WriteDataSetXML(&Provider, &Client);
  QLocale::setDefault(saved);
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(xml));
  const QDomElement ds = doc.documentElement().firstChildElement().firstChildElement();
  QStringList tables;
  // Master and details are siblings at this depth, although the client holds the details as nested
  // fields. The nested fields must not show up as columns of PEDIDO either.
  for (QDomElement t = ds.firstChildElement().firstChildElement().firstChildElement(); !t.isNull();
       t = t.nextSiblingElement()) {
    QStringList columns;
    for (QDomElement c = t.firstChildElement().firstChildElement().firstChildElement(); !c.isNull();
         c = c.nextSiblingElement())
      columns << c.attribute(QStringLiteral("name"));
    tables << t.attribute(QStringLiteral("name")) + u':' + columns.join(u',');
  }
  EXPECT_EQ(tables, (QStringList{"PEDIDO:ID,CLIENTE", "ITEM:PEDIDO,SEQ,VALOR", "PARCELA:PEDIDO,NUM,VALOR"}));
  QStringList keys;
  // The first child of the dataset element holds the tables, so the key elements start at its next
  // sibling.
  for (QDomElement k = ds.firstChildElement().nextSiblingElement(); !k.isNull(); k = k.nextSiblingElement()) {
    // A missing attribute reads as an empty string. The xs:unique element has no refer, which is
    // why its expected text has two blanks after PK_PEDIDO.
    QStringList parts{k.tagName(), k.attribute(QStringLiteral("name")), k.attribute(QStringLiteral("refer"))};
    for (QDomElement x = k.firstChildElement(); !x.isNull(); x = x.nextSiblingElement())
      parts << x.tagName() + u'=' + x.attribute(QStringLiteral("xpath"));
    keys << parts.join(u' ');
  }
  // The fixture declares no key on PEDIDO; ID is singled out there only by the master fields of
  // the two details.
  EXPECT_EQ(keys, (QStringList{"xs:unique PK_PEDIDO  xs:selector=PEDIDO xs:field=ID",
                               "xs:keyref PEDIDO_ITEM PK_PEDIDO xs:selector=ITEM xs:field=PEDIDO",
                               "xs:keyref PEDIDO_PARCELA PK_PEDIDO xs:selector=PARCELA xs:field=PEDIDO"}));
  QStringList rows;
  // The first child of the root is the schema, so the rows start after it.
  for (QDomElement r = doc.documentElement().firstChildElement().nextSiblingElement(); !r.isNull();
       r = r.nextSiblingElement()) {
    QStringList values;
    for (QDomElement v = r.firstChildElement(); !v.isNull(); v = v.nextSiblingElement())
      values << v.text();
    rows << r.tagName() + u':' + values.join(u',');
  }
  // Rows come table by table, not order by order: first the orders, then all items, then all
  // instalments. The PEDIDO column in each detail row is what ties it back to its order.
  EXPECT_EQ(rows, (QStringList{"PEDIDO:1,C1", "PEDIDO:2,C2", "ITEM:1,1,1.5", "ITEM:2,1,1.5", "ITEM:2,2,3",
                               "PARCELA:1,1,2.5", "PARCELA:2,1,2.5", "PARCELA:2,2,5"}));
}

QString Number(const QVariant& V)
{
  // Instalment values may arrive as Currency and item values as plain numbers; both are turned
  // into the same short text, so 12.5 reads alike from either table.
  return QString::number(V.typeId() == qMetaTypeId<Currency>() ? V.value<Currency>().ToDouble() : V.toDouble());
}

TEST_F(NativeXNetNested, ADiffGramWithNestedTablesBecomesTheChangeLogOfMasterAndDetails)
{
  // The source already holds two orders, but with 0 the client opens without them, and the records
  // counted below come from the diffgram alone.
  Client.PacketRecords = 0;
  Client.Open();
  // Order 1 unchanged with a new item; order 2 renamed, an item changed and one deleted;
  // order 3 new with an instalment.
  const QString current =
      XRow("PEDIDO", 0, {"ID=1", "CLIENTE=C1"}) + XRow("PEDIDO", 1, {"ID=2", "CLIENTE=novo"}, "modified") +
      XRow("PEDIDO", 2, {"ID=3", "CLIENTE=C3"}, "inserted") + XRow("ITEM", 0, {"PEDIDO=1", "SEQ=1", "VALOR=1.5"}) +
      XRow("ITEM", 1, {"PEDIDO=1", "SEQ=2", "VALOR=7.25"}, "inserted") +
      XRow("ITEM", 2, {"PEDIDO=2", "SEQ=1", "VALOR=9.5"}, "modified") +
      XRow("PARCELA", 0, {"PEDIDO=3", "NUM=1", "VALOR=12.5"}, "inserted");
  // ITEM 3 is in this part alone and so is the deleted item. ITEM 2 and PEDIDO 1 are in both parts
  // and supply the old values of modified rows.
  const QString before = XRow("PEDIDO", 1, {"ID=2", "CLIENTE=C2"}) +
                         XRow("ITEM", 2, {"PEDIDO=2", "SEQ=1", "VALOR=1.5"}) +
                         XRow("ITEM", 3, {"PEDIDO=2", "SEQ=2", "VALOR=3"});
  TNativeXNet::ReadDiffGram(&Provider, &Client, NestedDiffGram(current, before));
  // Loading must leave the client browsing, not in an insert or edit state.
  EXPECT_EQ(Client.State(), dsBrowse);
  EXPECT_EQ(Client.RecordCount(), 3);
  const TDataPacket delta = Client.Delta();
  // The nested packets are columns of the master row; their positions are looked up by name, so
  // they do not depend on how many fields PEDIDO has.
  const int items = delta.IndexOf(QStringLiteral("ITEM"));
  const int parcelas = delta.IndexOf(QStringLiteral("PARCELA"));
  QStringList changes;
  for (const TPacketRow& r : delta.Rows) {
    QStringList nested;
    for (int col : {items, parcelas})
      for (const TPacketRow& d : VariantToPacket(r.Values.value(col)).Rows)
        if (d.Status != usUnmodified)
          nested << QString::number(int(d.Status)) + u':' + d.Values.value(1).toString() + u'=' +
                        Number(d.Values.value(2)) + (d.Orig.isEmpty() ? QString() : u'<' + Number(d.Orig.value(2)));
    // Each master row reads status:ID[details], and each detail status:key=value with <old value
    // when it has an original. In 1:2[1:1=9.5<1.5 3:2=3<3], order 2 was modified, its item 1 went
    // from 1.5 to 9.5 and its item 2 was deleted.
    changes << QString::number(int(r.Status)) + u':' + r.Values.value(0).toString() + u'[' + nested.join(u' ') + u']';
  }
  // Order 1 was not edited itself, yet it is in the delta with status 1, the same as the renamed
  // order 2, because the change of its item travels inside the master row.
  EXPECT_EQ(changes, (QStringList{"1:1[2:2=7.25]", "1:2[1:1=9.5<1.5 3:2=3<3]", "2:3[2:1=12.5]"}));
  // Unchanged rows came without a logged change, the others each with theirs.
  Client.First();
  // Order 1 shows its unchanged and its new item. Order 2 shows one, as its second item was
  // deleted.
  EXPECT_EQ(Nested(&Client, "ITEM")->RecordCount(), 2);
  Client.Next();
  EXPECT_EQ(Client.FieldByName(QStringLiteral("CLIENTE"))->AsString(), QStringLiteral("novo"));
  EXPECT_EQ(Nested(&Client, "ITEM")->RecordCount(), 1);
}

// Detail rows find their master by the link values, however the link texts are written.
TEST(NativeXNetLinks, DetailRowsFindTheirMasterByValue)
{
  // The two texts of a case differ in form but give the same key, apart from the string case,
  // which checks that a trailing blank survives on both sides. 07:30 at -03:00 is 10:30 in UTC, so
  // a comparison of the texts would miss the match.
  struct Case {
    TFieldType Type;
    int Size;
    const char* MasterText;
    const char* DetailText;
  } cases[] = {
      {ftDate, 0, "2024-01-02T00:00:00.000Z", "2024-01-02T00:00:00Z"},
      {ftDateTime, 0, "2024-01-02T10:30:00.000Z", "2024-01-02T07:30:00-03:00"},
      {ftString, 10, "A ", "A "},
      {ftInteger, 0, "7", " 7 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.DetailText);
    TClientDataSet master, detail, client;
    TDataSource source;
    master.setObjectName(QStringLiteral("MESTRE"));
    master.FieldDefs()->Add(QStringLiteral("CHAVE"), c.Type, c.Size);
    master.CreateDataSet();
    source.SetDataSet(&master);
    detail.setObjectName(QStringLiteral("DETALHE"));
    detail.FieldDefs()->Add(QStringLiteral("CHAVE"), c.Type, c.Size);
    detail.FieldDefs()->Add(QStringLiteral("SEQ"), ftInteger);
    detail.CreateDataSet();
    detail.SetIndexFieldNames(QStringLiteral("CHAVE"));
    detail.SetMasterFields(QStringLiteral("CHAVE"));
    detail.SetMasterSource(&source);
    TDataSetProvider provider;
    provider.SetName(QStringLiteral("dspMestre"));
    provider.SetDataSet(&master);
    client.SetProvider(&provider);
    client.PacketRecords = 0;
    client.Open();
    // Two masters are sent and one detail. The second master's key, %3, differs from the first for
    // every type, so a detail attached to the wrong master, or to both, is noticed.
    const QString xml =
        QStringLiteral(
            "<diffgr:diffgram xmlns:msdata=\"urn:schemas-microsoft-com:xml-msdata\" "
            "xmlns:diffgr=\"urn:schemas-microsoft-com:xml-diffgram-v1\"><dspMestre>"
            "<MESTRE msdata:rowOrder=\"0\" diffgr:hasChanges=\"inserted\"><CHAVE>%1</CHAVE></MESTRE>"
            "<MESTRE msdata:rowOrder=\"1\" diffgr:hasChanges=\"inserted\"><CHAVE>%3</CHAVE></MESTRE>"
            "<DETALHE msdata:rowOrder=\"0\" diffgr:hasChanges=\"inserted\"><CHAVE>%2</CHAVE><SEQ>1</SEQ></DETALHE>"
            "</dspMestre></diffgr:diffgram>")
            .arg(QString::fromLatin1(c.MasterText), QString::fromLatin1(c.DetailText),
                 c.Type == ftInteger  ? QStringLiteral("8")
                 : c.Type == ftString ? QStringLiteral("B")
                                      : QStringLiteral("2025-05-05T00:00:00Z"));
    TNativeXNet::ReadDiffGram(&provider, &client, xml);
    // Stops the test if the masters did not load, since the steps below move between them.
    ASSERT_EQ(client.RecordCount(), 2);
    client.First();
    // The pointer is fetched once and follows the client: one detail under the first master, none
    // after Next.
    auto* nested = qobject_cast<TDataSetField*>(client.FieldByName(QStringLiteral("DETALHE")))->NestedDataSet();
    EXPECT_EQ(nested->RecordCount(), 1);
    client.Next();
    EXPECT_EQ(nested->RecordCount(), 0);
  }
}

TEST_F(NativeXNetNested, AMalformedNestedDiffGramIsRefusedAndChangesNothing)
{
  Client.PacketRecords = 0;
  Client.Open();
  // Both rows are inserts, so whatever part of a refused text got in would show in the counts.
  const QString good = XRow("PEDIDO", 0, {"ID=1", "CLIENTE=C1"}, "inserted") +
                       XRow("ITEM", 0, {"PEDIDO=1", "SEQ=1", "VALOR=1.5"}, "inserted");
  QString badOrder = good;
  // The master row also has row order 0, so the search text includes the tag to change the item
  // alone. The error then sits after a readable master row, which must not stay behind.
  badOrder.replace(QStringLiteral("<ITEM msdata:rowOrder=\"0\""), QStringLiteral("<ITEM msdata:rowOrder=\"um\""));
  QString badValue = good;
  badValue.replace(QStringLiteral("<VALOR>1.5</VALOR>"), QStringLiteral("<VALOR>1,5x</VALOR>"));
  // The closing diffgram tag has 18 characters, so cutting 20 also breaks the end of the dspPedido
  // tag. The value 1,5x is not a number with either decimal sign.
  const struct {
    const char* What;
    QString Text;
  } cases[] = {
      {"unclosed element", NestedDiffGram(good, QString()).chopped(20)},
      {"row order not a number", NestedDiffGram(badOrder, QString())},
      {"value the field refuses", NestedDiffGram(badValue, QString())},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(TNativeXNet::ReadDiffGram(&Provider, &Client, c.Text), Exception) << c.What;
    EXPECT_EQ(Client.RecordCount(), 0) << c.What;
    EXPECT_EQ(Client.ChangeCount(), 0) << c.What;
    // If LogChanges stayed off after a refusal, later edits would not reach the delta.
    EXPECT_TRUE(Client.LogChanges) << c.What;
  }
  // The same dataset still reads a good one.
  TNativeXNet::ReadDiffGram(&Provider, &Client, NestedDiffGram(good, QString()));
  // One change although two rows were inserted: the item is logged within its new order and not
  // counted by the client itself.
  EXPECT_EQ(Client.ChangeCount(), 1);
  EXPECT_EQ(Nested(&Client, "ITEM")->RecordCount(), 1);
}

class NetRequests : public qxtest::DbTest {
protected:
  void SetUp() override
  {
    DbTest::SetUp();
    // The primary key matters to the tests below: the save that must fail depends on a duplicate
    // ID.
    ExecSQLCommandDB(Db, "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20), MEDIDA FLOAT)", {});
    ExecSQLCommandDB(Db, "INSERT INTO ITEM VALUES (1, 'um', 1.5)", {});
    ExecSQLCommandDB(Db, "INSERT INTO ITEM VALUES (2, 'dois', 2.5)", {});
    Query = new TQXSQuery(&Owner);
    Query->setObjectName(QStringLiteral("ITEM"));
    Query->DatabaseName = Db->DatabaseName;
    Query->SetSQLText(QStringLiteral("SELECT ID, NOME, MEDIDA FROM ITEM ORDER BY ID"));
    Provider = new TQXSDataSetProvider(&Owner);
    Provider->SetName(QStringLiteral("dspItem"));
    Provider->SetDataSet(Query);
    Provider->UpdateMode = upWhereKeyOnly;
  }
  // Both objects are deleted by hand, the provider before the query it reads. Owner is a fixture
  // member and would destroy them only after TearDown had already run for the base class. Deleting
  // a child also removes it from its owner, so nothing is freed twice.
  void TearDown() override
  {
    delete Provider;
    delete Query;
    DbTest::TearDown();
  }
  QObject Owner;
  TQXSQuery* Query;
  TQXSDataSetProvider* Provider;
};

TEST_P(NetRequests, ReadAndSaveGoThroughTheProvider)
{
  // The context follows the request name directly, with no separator.
  const QString read = Provider->DataRequest(QStringLiteral(".NETRead") + QStringLiteral("ctx")).toString();
  EXPECT_TRUE(read.contains(QStringLiteral("<NOME>dois</NOME>")));
  EXPECT_TRUE(read.contains(QStringLiteral("<MEDIDA>2.5</MEDIDA>")));
  // The before image is the row as stored: the save compares it with the database.
  const QString diff =
      DiffGram(Row(0, 1, "UM", "modified") + Row(1, 3, "três", "inserted"), Row(0, 1, "um", nullptr, "1.5"));
  // A save request is the name, an optional context, character 255 and then the diffgram; later
  // calls leave the context out. Row fills in 2.25 when no MEDIDA is given, so the before image
  // passes 1.5 to match the stored value. Without poPropogateChanges a successful save answers
  // null.
  const QVariant answer = Provider->DataRequest(QStringLiteral(".NETSave") + QStringLiteral("ctx") + QChar(255) + diff);
  EXPECT_TRUE(answer.isNull());
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT NOME FROM ITEM WHERE ID = 1", {}, QString()).toString(), QStringLiteral("UM"));
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT NOME FROM ITEM WHERE ID = 3", {}, QString()).toString(), QStringLiteral("três"));
  // A before image the stored row no longer matches is another user's change: refused, nothing written.
  const QString stale = DiffGram(Row(0, 1, "outro", "modified"), Row(0, 1, "um", nullptr, "1.5"));
  // Record 1 now holds UM and 2.25, while the before image still says um and 1.5. The key does
  // match, and UpdateMode is upWhereKeyOnly, so a search by key alone would find the row and
  // overwrite it; the refusal rests on comparing the other values.
  try {
    Provider->DataRequest(QStringLiteral(".NETSave") + QStringLiteral("ctx") + QChar(255) + stale);
    // Reached only if no exception was thrown; without it an accepted stale save would pass
    // unnoticed.
    ADD_FAILURE() << "stale save accepted";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Este registro foi alterado por outro usuário."));
  }
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT NOME FROM ITEM WHERE ID = 1", {}, QString()).toString(), QStringLiteral("UM"));
  // A save that fails writes nothing and reports the error.
  const QString dup = DiffGram(Row(0, 4, "quatro", "inserted") + Row(1, 2, "repetido", "inserted"), QString());
  // ID 4 is free but ID 2 exists, so the second insert fails after a valid first one. The count
  // stays at 3, for IDs 1, 2 and 3, which shows that the first insert was undone as well.
  EXPECT_THROW(Provider->DataRequest(QStringLiteral(".NETSave") + QChar(255) + dup), EDatabaseError);
  EXPECT_EQ(ExecSQLValorDB(Db, "SELECT COUNT(*) FROM ITEM", {}, 0).toInt(), 3);
  // With this option the save answers with XML instead of null, and the inserted row must be in
  // it.
  Provider->Options |= poPropogateChanges;
  const QString after =
      Provider
          ->DataRequest(QStringLiteral(".NETSave") + QChar(255) + DiffGram(Row(0, 5, "cinco", "inserted"), QString()))
          .toString();
  EXPECT_TRUE(after.contains(QStringLiteral("<NOME>cinco</NOME>")));
}

QX_INSTANTIATE_DB_TEST(NetRequests);

}  // namespace

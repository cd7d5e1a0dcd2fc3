/*
 * Ties a fixed set of product fields to a filter dialog through one table, kCamposFiltroPrd.
 * CriaFiltroProduto adds a dialog item for each table row and connects the dialog's callbacks;
 * from then on the dialog drives the work, asking for the condition text, a save or a load. Values
 * are not held here: they are read from the dialog items, found by description, and stored through
 * FIni. A load also chooses the row that a later save writes to.
 */
#include "MDFiltroProduto.h"
#include "DlgFiltro.h"
#include "QXSDBMemoIni.h"
#include "QXSStringIni.h"

namespace {

const QString kSecaoCondicoes = QStringLiteral("Condicoes");

struct CampoFiltroPrd {
  const char* Descricao;  // UTF-8
  TControlType Tipo;
  // Name of the value inside the stored filter. Changing it makes filters already saved load this
  // field as empty or unchecked.
  const char* Chave;
  const char* Coluna;  // empty: not a text condition
  TControlPosition Posicao;
};

// In the dialog's order; the text conditions follow the same order.
const CampoFiltroPrd kCamposFiltroPrd[] = {
    {"Código", ctEdit, "Codigo", "TPRD.CODIGOPRD", {8, 4, 130, 21}},
    {"Cod. Reduzido", ctEdit, "CodReduzido", "TPRD.CODIGOREDUZIDO", {146, 4, 130, 21}},
    {"Cod. Auxiliar", ctEdit, "CodAuxiliar", "TPRD.CODIGOAUXILIAR", {284, 4, 130, 21}},
    {"Fabricante", ctEdit, "Fabricante", "TPRD.CODFAB", {422, 4, 130, 21}},
    {"Ativo", ctCheckbox, "Ativo", "", {8, 96, 80, 21}},
    {"Inativo", ctCheckbox, "Inativo", "", {96, 96, 80, 21}},
    {"Nome Fantasia", ctEdit, "NomeFantasia", "TPRD.NOMEFANTASIA", {8, 48, 268, 21}},
    {"Descrição", ctEdit, "Descricao", "TPRD.DESCRICAO", {284, 48, 268, 21}},
    {"Like", ctCheckbox, "Like", "", {184, 96, 80, 21}},
};

// Only a real boolean counts: a missing item, the text "1" or the number 1 all give false.
bool ValorVerdadeiro(const QVariant& Valor) { return Valor.typeId() == QMetaType::Bool && Valor.toBool(); }

bool ValorInteiro(const QVariant& Valor)
{
  switch (Valor.typeId()) {
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::UChar:
  case QMetaType::SChar:
  case QMetaType::Char: return true;
  default: return false;
  }
}

}  // namespace

TFiltroProduto::TFiltroProduto(TDlgFiltro* Filtro, TDBMemoIni* Ini) : FFiltro(Filtro), FIni(Ini) {}

TFiltroProduto::~TFiltroProduto()
{
  // The callbacks hold a plain pointer to this object, so they are cleared before it goes. FFiltro
  // is null if the dialog was destroyed first.
  if (FFiltro) {
    FFiltro->OnNeedCodition = nullptr;
    FFiltro->OnSave = nullptr;
    FFiltro->OnLoad = nullptr;
  }
}

TControlItem* TFiltroProduto::ItemPorDescricao(const QString& Descricao) const
{
  if (!FFiltro)
    return nullptr;
  TControlItems& itens = FFiltro->ControlItems();
  // The comparison is exact and case-sensitive, and the first match wins, so descriptions in the
  // table must stay unique.
  for (int i = 0; i < itens.Count(); ++i)
    if (itens.GetItem(i)->DisplayName() == Descricao)
      return itens.GetItem(i);
  return nullptr;
}

QVariant TFiltroProduto::ValorItem(const QString& Descricao) const
{
  TControlItem* item = ItemPorDescricao(Descricao);
  return item ? item->GetValue() : QVariant();
}

// With Codigo "A1", Like and Ativo checked, the result is " ( TPRD.CODIGOPRD LIKE 'A1%' AND
// INATIVO = 0 ) ". Without Like the first part would be = 'A1'.
QString TFiltroProduto::MontaCondicao() const
{
  const bool like = ValorVerdadeiro(ValorItem(QStringLiteral("Like")));
  const QString operador = like ? QStringLiteral(" LIKE ") : QStringLiteral(" = ");
  const QString sufixo = like ? QStringLiteral("%") : QString();
  QString texto;
  for (const CampoFiltroPrd& c : kCamposFiltroPrd) {
    if (!*c.Coluna)
      continue;
    const QVariant v = ValorItem(QString::fromUtf8(c.Descricao));
    if (v.typeId() != QMetaType::QString || v.toString().isEmpty())
      continue;
    // the typed text stays a literal: its quotes are doubled
    const QString valor = v.toString().replace(u'\'', QStringLiteral("''"));
    texto += QLatin1String(c.Coluna) + operador + u'\'' + valor + sufixo + QStringLiteral("' AND ");
  }
  const bool ativo = ValorVerdadeiro(ValorItem(QStringLiteral("Ativo")));
  const bool inativo = ValorVerdadeiro(ValorItem(QStringLiteral("Inativo")));
  // Both boxes checked, or neither, means no restriction on INATIVO.
  if (ativo != inativo)
    texto += ativo ? QStringLiteral(" INATIVO = 0 AND") : QStringLiteral(" INATIVO = 1 AND");
  if (texto.isEmpty())
    return QString();
  // Four characters fit both endings: "' AND " loses "AND " and keeps a harmless space, while
  // "INATIVO = 0 AND" loses " AND".
  texto.chop(4);
  return QStringLiteral(" ( ") + texto + QStringLiteral(" ) ");
}

void TFiltroProduto::SalvaValores()
{
  // the row is the stored filter of the last loading
  if (!FFiltro || !FIni || FIni->KeyFieldValues.isEmpty())
    return;
  FIni->Open();
  try {
    for (const CampoFiltroPrd& c : kCamposFiltroPrd) {
      const QVariant v = ValorItem(QString::fromUtf8(c.Descricao));
      const QString chave = QLatin1String(c.Chave);
      // an emptied field is written empty, so that its former value stops filtering
      if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Bool)
        FIni->Ini()->WriteValue(kSecaoCondicoes, chave, v);
      else if (ValorInteiro(v))
        FIni->Ini()->WriteValue(kSecaoCondicoes, chave, v.toInt());
    }
    // Save has to come before Close; if a write or the save raises, the INI is closed and the
    // error passes on to the dialog.
    FIni->Save();
  } catch (...) {
    FIni->Close();
    throw;
  }
  FIni->Close();
}

void TFiltroProduto::CarregaValores(int CodColigada, int IdFiltro)
{
  if (!FFiltro || !FIni)
    return;
  // The values follow the order of KeyFieldNames, "CODCOLIGADA;ID", and must be set before Open.
  // They stay set afterwards, which is how SalvaValores knows its row.
  FIni->KeyFieldValues = QStringList{QString::number(CodColigada), QString::number(IdFiltro)};
  FIni->Open();
  try {
    for (const CampoFiltroPrd& c : kCamposFiltroPrd) {
      TControlItem* item = ItemPorDescricao(QString::fromUtf8(c.Descricao));
      if (!item)
        continue;
      const QString chave = QLatin1String(c.Chave);
      // The default matters: a key absent from the stored filter resets the control to unchecked
      // or empty, so nothing remains from the filter loaded before.
      if (item->ControlType == ctCheckbox || item->ControlType == ctRadioButton)
        item->SetValue(FIni->Ini()->ReadValue(kSecaoCondicoes, chave, false));
      else
        item->SetValue(FIni->Ini()->ReadValue(kSecaoCondicoes, chave, QString()));
    }
  } catch (...) {
    FIni->Close();
    throw;
  }
  FIni->Close();
}

std::unique_ptr<TFiltroProduto> CriaFiltroProduto(TDlgFiltro* Filtro, TDBMemoIni* Ini)
{
  for (const CampoFiltroPrd& c : kCamposFiltroPrd) {
    TControlItem* item = Filtro->ControlItems().Add();
    item->ControlType = c.Tipo;
    item->Description = QString::fromUtf8(c.Descricao);
    item->SetControlPosition(c.Posicao);
  }
  Ini->TableName = QStringLiteral("GFILTROS");
  Ini->FieldName = QStringLiteral("CONFIG");
  Ini->KeyFieldNames = QStringLiteral("CODCOLIGADA;ID");
  Ini->AutoInsert = false;
  auto filtro = std::make_unique<TFiltroProduto>(Filtro, Ini);
  TFiltroProduto* f = filtro.get();
  // The callbacks use the object's address, which stays the same when the unique_ptr is moved to
  // the caller. The caller must keep the result, since destroying it disconnects the dialog.
  Filtro->OnNeedCodition = [f](QString& Condicao) { Condicao = f->MontaCondicao(); };
  Filtro->OnSave = [f](QObject*) { f->SalvaValores(); };
  // The company is read from the dialog at each load, not fixed here.
  Filtro->OnLoad = [Filtro, f](QObject*, int IdFiltro) { f->CarregaValores(Filtro->CodColigada.toInt(), IdFiltro); };
  return filtro;
}

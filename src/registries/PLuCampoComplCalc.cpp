#include "PLuCampoComplCalc.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSFormat.h"
#include "QXSPermission.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"

namespace {

// A name that may stand in a statement: a letter followed by letters, digits and "_".
bool CampoCalcNomeValido(const QString& Nome)
{
  if (Nome.isEmpty() || Nome.size() > 32 || !Nome.at(0).isLetter())
    return false;
  for (QChar c : Nome)
    if (!(c.isLetterOrNumber() || c == u'_'))
      return false;
  return true;
}

bool CampoCalcTipoConhecido(TFieldType Tipo) { return (Tipo >= 1 && Tipo <= 13) || (Tipo >= 15 && Tipo <= 17); }

}  // namespace

TCampoComplementarCalc::TCampoComplementarCalc(int Coligada, const QString& Tabela, QChar Sistema,
                                               const QStringList& Chaves)
    : FSistema(Sistema), FColigada(Coligada), FTabela(Tabela.trimmed().toUpper())
{
  if (!CampoCalcNomeValido(FTabela))
    throw Exception(QStringLiteral("Nome de tabela inválido: \"%1\"").arg(FTabela));
  for (const QString& c : Chaves)
    if (!CampoCalcNomeValido(c))
      throw Exception(QStringLiteral("Nome de coluna inválido: \"%1\"").arg(c));
  // the columns of the complement table
  auto estrutura = OpenSQLQuery(QStringLiteral("SELECT * FROM %1 WHERE (0 = 1)").arg(FTabela), {});
  auto definicoes = OpenSQLQuery(QStringLiteral("SELECT NOMECOLUNA, DESCRICAO FROM GDEFCOMPL(NOLOCK) WHERE "
                                                "CODCOLIGADA=:CODCOLIGADA AND APLICACAO=:APLICACAO AND "
                                                "TABDADOS=:TABDADOS"),
                                 {CurrentCodColigada(), QString(FSistema), FTabela});
  IPermission* permissao = QXSApplication() ? QXSApplication()->Permission.get() : nullptr;
  for (; !definicoes->Eof(); definicoes->Next()) {
    const QString coluna = definicoes->Fields(0)->AsString().trimmed();
    TField* f = estrutura->FindField(coluna);
    if (!f || f->DataType == ftMemo || !CampoCalcNomeValido(coluna))
      continue;
    // without a rights service nothing may be seen
    bool podeConsultar = false, podeAlterar = false;
    if (permissao)
      permissao->PermissaoCampo(FTabela, coluna.toUpper(), podeConsultar, podeAlterar);
    if (!podeConsultar && !podeAlterar)
      continue;
    FCampos.push_back({coluna.toUpper(), TCalcField{definicoes->Fields(1)->AsString(), f->DataType, f->Size}});
  }
  // the value query, prepared once
  QStringList colunas, condicao;
  for (const auto& c : FCampos)
    colunas << c.first;
  for (int i = 0; i < Chaves.size(); ++i)
    condicao << QStringLiteral("%1=:P%2").arg(Chaves.at(i).toUpper()).arg(i + 1);
  FConsulta = std::make_unique<TQXSQuery>();
  FConsulta->DatabaseName = DefaultDatabaseName;
  FConsulta->SetSQLText(QStringLiteral("SELECT %1 FROM %2(NOLOCK)  WHERE %3")
                            .arg(colunas.isEmpty() ? QStringLiteral("*") : colunas.join(QStringLiteral(", ")), FTabela,
                                 condicao.join(QStringLiteral(" AND "))));
  if (!FCampos.empty())
    FConsulta->PrepareQuery();
}

TCampoComplementarCalc::~TCampoComplementarCalc()
{
  if (FConsulta) {
    FConsulta->Close();
    try {
      FConsulta->UnPrepareQuery();
    } catch (const Exception&) {
    }
  }
}

QString TCampoComplementarCalc::TextoConsulta() const { return FConsulta->SQLText(); }

QString TCampoComplementarCalc::NomeCampoCalc(int Index) const
{
  return RemoveAcentos(FCampos.at(Index).first) + QStringLiteral("_cpl");
}

void TCampoComplementarCalc::CriaCamposCalc(TDataSet* DataSet)
{
  for (int i = 0; i < Count(); ++i) {
    const QString nome = NomeCampoCalc(i);
    if (DataSet->FindField(nome))
      continue;
    AdicionaCampo(DataSet, nome, FCampos.at(i).second.DataType, FCampos.at(i).second.Size, fkCalculated);
    if (TField* f = DataSet->FindField(nome))
      f->DisplayLabel = FCampos.at(i).second.Descricao + u' ';
  }
}

void TCampoComplementarCalc::CalculaCampos(TDataSet* DataSet, const QVariantList& Chaves)
{
  if (FCampos.empty())
    return;
  for (int i = 0; i < Chaves.size() && i < FConsulta->ParamCount(); ++i)
    FConsulta->SetParamValue(FConsulta->Params()->Items(i), Chaves.at(i));
  FConsulta->Open();
  struct TFecha {
    TQXSQuery* Q;
    ~TFecha() { Q->Close(); }
  } fecha{FConsulta.get()};
  const bool vazio = FConsulta->IsEmpty();
  for (int i = 0; i < Count(); ++i)
    if (TField* f = DataSet->FindField(NomeCampoCalc(i)))
      f->SetValue(vazio ? QVariant() : FConsulta->Fields(i)->Value());
}

void TCampoComplementarCalc::AdicionaColunas(TQXSDBGrid* Grid)
{
  for (int i = 0; i < Count(); ++i)
    Grid->AddColumn(NomeCampoCalc(i), FCampos.at(i).second.Descricao + u' ');
}

bool RecriaCamposPersistentes(TDataSet* Query)
{
  try {
    Query->Close();
    auto* q = qobject_cast<TQuery*>(Query);
    if (!q)
      return false;
    TQXSQuery copia;
    copia.DatabaseName = q->DatabaseName;
    copia.SetSQLText(q->SQLText());
    for (int i = 0; i < q->ParamCount() && i < copia.ParamCount(); ++i)
      copia.Params()->Items(i)->SetValue(q->Params()->Items(i)->Value());
    copia.Open();
    for (int i = 0; i < copia.FieldCount(); ++i) {
      const TField* origem = copia.Fields(i);
      if (!CampoCalcTipoConhecido(origem->DataType))
        return false;
      if (Query->FindField(origem->FieldName))
        continue;
      TField* f = CreateFieldOfType(origem->DataType, Query);
      f->Size = origem->Size;
      f->FieldName = origem->FieldName;
      f->setObjectName(origem->objectName());
      f->SetDataSet(Query);
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool AdicionaCampoCalculado(TDataSet* Query, const QString& Nome, TFieldType Tipo, int Tamanho)
{
  try {
    Query->Close();
    if (!CampoCalcTipoConhecido(Tipo))
      return false;
    TField* f = CreateFieldOfType(Tipo, Query);
    f->Size = Tamanho;
    f->FieldName = Nome;
    f->setObjectName(Nome);
    f->FieldKind = fkCalculated;
    f->SetDataSet(Query);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

void AdicionaCampoIcone(TDataSet* Query)
{
  if (!AdicionaCampoCalculado(Query, QStringLiteral("Icone"), ftInteger, 0))
    return;
  TField* f = Query->FieldByName(QStringLiteral("Icone"));
  f->DisplayLabel = QStringLiteral(" ");
  f->DisplayWidth = 3;
  f->SetIndex(0);
  f->Tag = 3;
}

void CriaCamposDasDefinicoes(TDataSet* DataSet)
{
  if (!DataSet->Active()) {
    DataSet->Open();
    DataSet->Close();
  }
  const TFieldDefs* defs = DataSet->FieldDefs();
  for (int i = 0; i < defs->Count(); ++i) {
    const TFieldDef& d = defs->Items(i);
    if (!CampoCalcTipoConhecido(d.DataType) || DataSet->FindField(d.Name))
      continue;
    TField* f = CreateFieldOfType(d.DataType, DataSet);
    f->FieldName = d.Name;
    if (d.DataType == ftString)
      f->Size = d.Size;
    f->SetDataSet(DataSet);
  }
}

void AdicionaCampo(TDataSet* DataSet, const QString& Nome, TFieldType Tipo, int Tamanho, TFieldKind Kind)
{
  if (DataSet->FindField(Nome))
    return;
  TField* f = CreateFieldOfType(Tipo, DataSet);
  f->FieldName = Nome;
  f->setObjectName(Nome);
  if (Tipo == ftString)
    f->Size = Tamanho;
  f->FieldKind = Kind;
  f->SetDataSet(DataSet);
}

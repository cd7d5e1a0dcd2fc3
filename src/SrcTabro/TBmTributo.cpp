#include "TBmTributo.h"
#include "QXSAutoInc.h"
#include "TBUtil.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"

TdmTributo* dmTributo = nullptr;

namespace {

TField* TributoCampo(TDataSet* Trb, const char* Nome) { return Trb->FieldByName(QString::fromLatin1(Nome)); }

void TributoLinha(TClientDataSet* DataSet, const char* Codigo, const char* Descricao)
{
  DataSet->Append();
  DataSet->FieldByName(QStringLiteral("CODIGO"))->SetAsString(QString::fromLatin1(Codigo));
  DataSet->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(QString::fromUtf8(Descricao));
  DataSet->Post();
}

}  // namespace

void ValidaAliquotaTributo(TDataSet* Trb)
{
  TField* aliquota = TributoCampo(Trb, "ALIQUOTA");
  const double valor = aliquota->AsFloat();
  const QChar tipo = PrimeiroCaractere(TributoCampo(Trb, "TIPO")->AsString());
  if (valor < 0 || (valor == 0 && tipo == u'2') || (valor > 0 && tipo == u'1')) {
    aliquota->FocusControl();
    throw Exception(aliquota->DisplayName() + QStringLiteral(" inválida !"));
  }
}

void ValidaBuscaAliquotaTributo(TDataSet* Trb)
{
  if (PrimeiroCaractere(TributoCampo(Trb, "ACHARALIQUOTA")->AsString()) != u'R')
    return;
  if (!(TributoCampo(Trb, "CODTRB")->AsString().left(3) == QStringLiteral("ISS")))
    throw Exception(QStringLiteral("Só se deve buscar a Alíquota no Projeto se a Sigla do Tributo for ISS. "));
}

void ValidaTipoTributoFiscal(TDataSet* Trb)
{
  ValidaCampoObrigatorio(TributoCampo(Trb, "TIPOTRIBFISC"));
  if (TributoTemLancamentos(TributoCampo(Trb, "CODCOLIGADA")->AsInteger(), TributoCampo(Trb, "CODTRB")->AsString()))
    throw Exception(
        QStringLiteral("           Tipo do Tributo não pode ser alterado!\r Já existem Lançamentos "
                       "Financeiros vinculados a este Tributo."));
}

void AjustaTipoAliquotaTributo(TDataSet* Trb)
{
  if (PrimeiroCaractere(TributoCampo(Trb, "TIPO")->AsString()) != u'1')
    return;
  TributoCampo(Trb, "ALIQUOTA")->SetAsFloat(0);
  TributoCampo(Trb, "FATOR")->SetAsFloat(0);
}

void ValidaTributoAntesGravar(TDataSet* Trb)
{
  ValidaCampoObrigatorio(TributoCampo(Trb, "CODTRB"));
  ValidaAliquotaTributo(Trb);
  ValidaBuscaAliquotaTributo(Trb);
  if (TributoCampo(Trb, "VALORMINIMOGUIA")->IsNull())
    TributoCampo(Trb, "VALORMINIMOGUIA")->SetAsFloat(0);
  ValidaCampoObrigatorio(TributoCampo(Trb, "ACHARALIQUOTA"));
  ValidaCampoObrigatorio(TributoCampo(Trb, "INCIDENCIA"));
}

void IniciaTributo(TDataSet* Trb, int CodColigada, bool Portugal)
{
  TributoCampo(Trb, "CODCOLIGADA")->SetAsInteger(CodColigada);
  TributoCampo(Trb, "ABRANGENCIA")->SetAsString(QStringLiteral("F"));
  TributoCampo(Trb, "APURACAO")->SetAsString(QStringLiteral("M"));
  TributoCampo(Trb, "TIPO")->SetAsString(QStringLiteral("1"));
  TributoCampo(Trb, "BASECALCULO")->SetAsString(QStringLiteral("1"));
  for (const char* c : {"ALIQUOTA", "FATOR", "VALORMINIMOGUIA"})
    TributoCampo(Trb, c)->SetAsFloat(0);
  if (Portugal)
    TributoCampo(Trb, "TIPOTRIBFISC")->SetAsString(QStringLiteral("40"));
}

void IniciaLinhaContaTributo(TDataSet* Linha, TDataSet* Trb, int Tipo)
{
  const int coligada = TributoCampo(Trb, "CODCOLIGADA")->AsInteger();
  Linha->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(Tipo);
  Linha->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(coligada);
  Linha->FieldByName(QStringLiteral("CODTRB"))->SetAsString(TributoCampo(Trb, "CODTRB")->AsString());
  Linha->FieldByName(QStringLiteral("IDTRBCONT"))
      ->SetAsInteger(QXSAutoInc()->NextValueFor(coligada, QStringLiteral("D"), QStringLiteral("IDTRBCONT")));
}

QString DescricaoTipoTributo(const QString& Tipo)
{
  return PrimeiroCaractere(Tipo) == u'1' ? QStringLiteral("Variavel") : QStringLiteral("Fixo");
}

void PreencheOpcoesAliquota(TClientDataSet* DataSet)
{
  DataSet->EmptyDataSet();
  const char* opcoes[][2] = {{"P", "Produto"},
                             {"T", "Tributo"},
                             {"C", "Tipo Movimento"},
                             {"E", "Estado"},
                             {"F", "Tipo Prod P/Filial"},
                             {"N", "Natureza"},
                             {"I", "INSS/PJ - Fornecedor"},
                             {"D", "Código de Receita"},
                             {"R", "Projeto"}};
  for (const auto& o : opcoes)
    TributoLinha(DataSet, o[0], o[1]);
}

void PreencheTiposTributoFiscal(TClientDataSet* DataSet, bool Portugal)
{
  DataSet->EmptyDataSet();
  if (Portugal) {
    TributoLinha(DataSet, "40", "IVA");
    TributoLinha(DataSet, "6", "Outros");
    return;
  }
  const char* tipos[][2] = {{"1", "ICMS"},
                            {"4", "ICMS / ST"},
                            {"2", "IPI"},
                            {"5", "IRRF"},
                            {"22", "IRRF PJ"},
                            {"7", "IRPJ"},
                            {"9", "CSLL"},
                            {"16", "INSS"},
                            {"10", "PIS/PASEP"},
                            {"11", "COFINS"},
                            {"18", "CSLL-RF"},
                            {"19", "PIS-RF"},
                            {"20", "COFINS-RF"},
                            {"21", "Contrib. Social RF"},
                            {"3", "ISS"},
                            {"14", "ISS ST Contratante"},
                            {"15", "ISS ST SubContratante"},
                            {"12", "CPMF"},
                            {"13", "ITR"},
                            {"8", "IOF"},
                            {"23", "PIS Importação"},
                            {"24", "COFINS Importação"},
                            {"6", "Outros"},
                            {"25", "ICMS / ST Complementar"},
                            {"26", "COSIRF"}};
  for (const auto& t : tipos)
    TributoLinha(DataSet, t[0], t[1]);
}

TdmTributo::TdmTributo(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmTributo"));
  OpcoesAliquota = new TClientDataSet(this);
  OpcoesAliquota->setObjectName(QStringLiteral("cdsOpcoesAliquota"));
  OpcoesAliquota->FieldDefs()->Add(QStringLiteral("CODIGO"), ftString, 1);
  OpcoesAliquota->FieldDefs()->Add(QStringLiteral("DESCRICAO"), ftString, 30);
  OpcoesAliquota->CreateDataSet();
  CarregaOpcoesAliquota();
  dmTributo = this;
}

TdmTributo::~TdmTributo()
{
  if (dmTributo == this)
    dmTributo = nullptr;
}

void TdmTributo::CarregaOpcoesAliquota() { PreencheOpcoesAliquota(OpcoesAliquota); }

void TdmTributo::CarregaOpcoesAliquota(const QStringList& Opcoes)
{
  OpcoesAliquota->EmptyDataSet();
  for (const QString& o : Opcoes) {
    const QString codigo = o.section(u';', 0, 0);
    if (codigo.isEmpty())
      continue;
    OpcoesAliquota->Append();
    OpcoesAliquota->FieldByName(QStringLiteral("CODIGO"))->SetAsString(codigo);
    OpcoesAliquota->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(o.section(u';', 1, 1));
    OpcoesAliquota->Post();
  }
}

QString TdmTributo::Titulo(const QString& Prefixo, TDataSet* Trb)
{
  return Prefixo + QStringLiteral(" : ") + TributoCampo(Trb, "CODTRB")->AsString() + QStringLiteral(" - ") +
         TributoCampo(Trb, "DESCRICAO")->AsString();
}

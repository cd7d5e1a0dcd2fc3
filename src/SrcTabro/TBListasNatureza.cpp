/*
 * Turns a list identifier into fixed pairs of code and description, and can write them as rows
 * into a client data set. ListaNatureza builds a new list from literals on each call, and
 * PreencheListaNatureza replaces the data set's rows with it. No database is read; the one text
 * that varies depends on IsPortugal.
 */
#include "TBListasNatureza.h"
#include "PlenorbQX.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"

namespace {

// Keeps the order given. The texts are decoded as UTF-8 because of their accents; reading them as
// Latin-1 would garble "Não". They are copied into QString, so the result does not depend on the
// argument's lifetime.
QList<TCodigoDescricao> ListasLinhas(std::initializer_list<std::pair<const char*, const char*>> Linhas)
{
  QList<TCodigoDescricao> r;
  for (const auto& [c, d] : Linhas)
    r.append({QString::fromUtf8(c), QString::fromUtf8(d)});
  return r;
}

}  // namespace

QList<TCodigoDescricao> ListaNatureza(TListaNatureza Lista)
{
  // There is no default label, so a compiler can warn when a new enumerator has no case.
  switch (Lista) {
  case TListaNatureza::FlagEst:
    // Only the description of "E" changes with the country; the code stays the same, so stored
    // codes do not depend on it.
    return ListasLinhas({{"N", "Não Depende"},
                         {"E", PlenorbQX()->IsPortugal() ? "Distrito" : "Estado"},
                         {"R", "Região"},
                         {"U", "Município"}});
  case TListaNatureza::FlagCF:
    // The trailing blanks in "Empresa   " are part of the text and reach the data set, so a
    // comparison by description must include them. The next list has such blanks too.
    return ListasLinhas({{"N", "Não Depende"}, {"C", "Cliente/Forn."}, {"T", "Tipo CF"}, {"M", "Empresa   "}});
  case TListaNatureza::FlagPrd:
    return ListasLinhas({{"N", "Não Depende"}, {"P", "Produto          "}, {"T", "Tipo               "}});
  case TListaNatureza::TipoNatICMS:
    // Rows are not in alphabetical order. All 26 letters are taken, which leaves the last three
    // entries with digits; the codes are therefore text and cannot be treated as letters only.
    return ListasLinhas({{"A", "Normal e Dif. Alíquota"},
                         {"B", "Red. B.C. e S.T."},
                         {"C", "Complementar Outros ICMS"},
                         {"D", "Dif. Alíquota"},
                         {"E", "Compra C/ S.T."},
                         {"F", "Diferido"},
                         {"G", "Compra C/ S.T. Vlr. S.T. Contábil"},
                         {"H", "Complementar S.T."},
                         {"I", "Isentos"},
                         {"J", "S.T. Retido na Compra"},
                         {"L", "Normal e S.T."},
                         {"M", "Isento C/ S.T."},
                         {"Y", "Outros C/ S.T."},
                         {"N", "Normal"},
                         {"O", "Outros"},
                         {"P", "Não Incidência"},
                         {"Q", "Complementar ICMS s/ Vlr. Contábil"},
                         {"R", "Redução B.C."},
                         {"S", "Venda  C/ S.T."},
                         {"U", "Suspenso"},
                         {"V", "Compra S.T. sem Outros"},
                         {"X", "Consignação"},
                         {"K", "Compra Ativo Imobilizado"},
                         {"T", "Compra Ativo Imobilizado Dif. ALiq."},
                         {"Z", "Sem ICMS"},
                         {"W", "Complementar ICMS"},
                         {"1", "Compra Ativo Imobilizado com Base"},
                         {"2", "Compra Ativo Imobilizado Dif. ALiq. com Base"},
                         {"3", "Normal e S.T. Retido na Compra"}});
  case TListaNatureza::TipoIPI:
    // Codes have meaning only within their own list: "S" is "Sem IPI" here but "Venda  C/ S.T." in
    // TipoNatICMS, and "D" differs as well.
    return ListasLinhas({{"N", "Normal"},
                         {"I", "Isento"},
                         {"Z", "Alíquota Zero"},
                         {"O", "Outros"},
                         {"M", "50 % do Valor"},
                         {"S", "Sem IPI"},
                         {"C", "50 % do Valor - Ñ Contábil"},
                         {"D", "Normal sem Desconto"},
                         {"U", "Suspenso"},
                         {"F", "Diferido"},
                         {"A", "Complementar"},
                         {"P", "Pautado"},
                         {"E", "Não Incidência"}});
  case TListaNatureza::ClassifOpcCivilEntrada:
    // The leading zero belongs to the code: "01" is listed, "1" is not. Entries use 01 to 13 and
    // the exit list below 20 to 23, so the two sets do not overlap.
    return ListasLinhas({{"01", "Entrada Materias - Obras Tributáveis"},
                         {"02", "Entrada Materias - Incorporações"},
                         {"03", "Entrada Materias - Estoques"},
                         {"04", "Entrada Materias - Obras Isentas / Não Tributáveis"},
                         {"05", "Entrada Materias - Uso e Consumo"},
                         {"06", "Entrada Serviços - Obras Trib. SubEmp. Global"},
                         {"07", "Entrada Serviços - Obras Trib. Sub. Mão Obra"},
                         {"08", "Entrada Serviços - Incorp. SubEmp. Global"},
                         {"09", "Entrada Serviços - Incorp. Sub. Mão de Obra"},
                         {"10", "Entrada Serviços - SubEmpreitada Art."},
                         {"11", "Entrada Serviços - Terceiros Não Inscr."},
                         {"12", "Entrada Serviços - Obras Não Trib. Sub. Global"},
                         {"13", "Entrada Serviços - Obras Não Trib. Sub. Mão de Obra"}});
  case TListaNatureza::ClassifOpcCivilSaida:
    // The order is 20, 23, 22, 21, so a position cannot be turned into a code by adding to 20: the
    // second row is "23".
    return ListasLinhas({{"20", "Serviços de Construção Civil - Diversos"},
                         {"23", "Serviços de Construção Civil - Mão de Obra"},
                         {"22", "Engenharia Consultiva e Outros"},
                         {"21", "Outros Serviços"}});
  case TListaNatureza::ClassificacaoFiscal:
    return ListasLinhas(
        {{"01", "Taxa Reduzida"}, {"02", "Taxa Intermédia"}, {"03", "Taxa Normal"}, {"04", "Não Incidência"}});
  case TListaNatureza::TipoTributacao: return ListasLinhas({{"01", "Normal"}, {"02", "Isento"}});
  case TListaNatureza::TipoRecolhimento:
    // One-digit codes without a leading zero, unlike the lists just above; "01" would match
    // nothing here.
    return ListasLinhas({{"1", "ISS Devido"},
                         {"2", "ISS Retido Fonte"},
                         {"3", "ISS Depósito Juízo"},
                         {"4", "ISS Retido Fonte - Deduzido"},
                         {"5", "ISS Isento"}});
  }
  // Reached when the value matches no case, such as a number cast to the enum; the caller then
  // gets an empty list.
  return {};
}

void PreencheListaNatureza(TClientDataSet* DataSet, TListaNatureza Lista)
{
  // Emptying first makes a repeated call replace the rows instead of adding to them: filling
  // FlagPrd twice leaves three rows, not six. For an unknown list the data set simply ends up
  // empty.
  DataSet->EmptyDataSet();
  for (const TCodigoDescricao& l : ListaNatureza(Lista)) {
    DataSet->Append();
    // The data set must already have the fields Codigo and Descricao; they are not created here.
    DataSet->FieldByName(QStringLiteral("Codigo"))->SetAsString(l.Codigo);
    DataSet->FieldByName(QStringLiteral("Descricao"))->SetAsString(l.Descricao);
    // Each row is posted before the next is appended, so none is left pending after the loop. The
    // cursor is not moved back to the first row.
    DataSet->Post();
  }
}

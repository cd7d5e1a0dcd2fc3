// The fixed code lists of the natures' kinds, in their order.
#include "TBListasNatureza.h"
#include "db/TClientDataSet.h"
#include "db/TField.h"
#include <gtest/gtest.h>

namespace {

// Checks each list by joining its codes with commas into one string, so a single comparison
// catches a missing, extra or moved code. A failure prints the list's enum value. The test then
// fills an in-memory dataset from two lists to check what a second fill leaves.
QString ListasCodigos(TListaNatureza Lista)
{
  QStringList r;
  for (const TCodigoDescricao& l : ListaNatureza(Lista))
    r << l.Codigo;
  return r.join(u',');
}

TEST(ListasNatureza, CodesInTheirOrder)
{
  const struct {
    TListaNatureza Lista;
    const char* Codigos;
  } listas[] = {
      {TListaNatureza::FlagCF, "N,C,T,M"},
      {TListaNatureza::FlagPrd, "N,P,T"},
      {TListaNatureza::TipoNatICMS, "A,B,C,D,E,F,G,H,I,J,L,M,Y,N,O,P,Q,R,S,U,V,X,K,T,Z,W,1,2,3"},
      {TListaNatureza::TipoIPI, "N,I,Z,O,M,S,C,D,U,F,A,P,E"},
      {TListaNatureza::ClassifOpcCivilEntrada, "01,02,03,04,05,06,07,08,09,10,11,12,13"},
      {TListaNatureza::ClassifOpcCivilSaida, "20,23,22,21"},
      {TListaNatureza::ClassificacaoFiscal, "01,02,03,04"},
      {TListaNatureza::TipoTributacao, "01,02"},
      {TListaNatureza::TipoRecolhimento, "1,2,3,4,5"},
  };
  for (const auto& l : listas)
    EXPECT_EQ(ListasCodigos(l.Lista), QString::fromLatin1(l.Codigos)) << int(l.Lista);

  TClientDataSet d;
  d.FieldDefs()->Add(QStringLiteral("Codigo"), ftString, 2);
  d.FieldDefs()->Add(QStringLiteral("Descricao"), ftString, 60);
  d.CreateDataSet();
  // The 13 TipoIPI codes go in first, then the 2 of TipoTributacao into the same dataset: a count
  // of 2, not 15, shows that filling replaces the rows already there.
  PreencheListaNatureza(&d, TListaNatureza::TipoIPI);
  PreencheListaNatureza(&d, TListaNatureza::TipoTributacao);
  EXPECT_EQ(d.RecordCount(), 2);
  d.Last();
  EXPECT_EQ(d.FieldByName(QStringLiteral("Descricao"))->AsString(), QStringLiteral("Isento"));
}

}  // namespace

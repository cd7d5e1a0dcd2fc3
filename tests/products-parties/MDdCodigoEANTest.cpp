// The bar code dialog typed as a user: the check digit completed, letters and codes
// longer than 14 digits refused, a stored code not retyped, and no dialog for a product
// whose control unit has no base unit.
#include "MDdCodigoEAN.h"
#include "PrdDialogosFixture.h"
#include <QtWidgets/QPushButton>

namespace {

using CodigoEAN = PrdDialogos;

// Each code typed and completed by "Cálculo Dígito Verificador": 12 digits get the EAN-13
// digit, 13 or 14 digits give their first 13 and a digit (14), letters and 15 digits are
// refused with their message and the code stays as typed. The button serves once. OK keeps
// the row, which the product's save writes with the sales unit, price and inactive flag.
TEST_P(CodigoEAN, TheCheckDigitIsComputedAndBadCodesRefused)
{
  Parametro("NOMEDOPRECOPROD2", QStringLiteral("Atacado"));
  QPointer<TfdProduto> f = EditaProduto();
  ASSERT_TRUE(f);
  TdmProduto* m = f->Modulo;
  TQXSViewPanel* painel =
      Painel(m->qCodigoEAN, [this, m](TFormReference& R, TFormClass& C) { LigaCodigoEAN(Frame, m, R, C); });
  const struct {
    const char* Digitado;
    const char* Codigo;
    const char* Mensagem;
  } casos[] = {
      {"789100031550", "7891000315507", nullptr},
      {"7891000315507", "78910003155076", nullptr},
      {"78910003155076", "78910003155076", nullptr},
      {"78A91", "78A91", "O código de barras padrão EAN.UCC deve ser numérico."},
      {"123456789012345", "123456789012345", "O código de barra padrão EAN.UCC não pode ser maior que 14 caracteres."},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.Digitado);
    QString visto;
    bool botaoDepois = true;
    When<TfdCodigoEAN>([&](TfdCodigoEAN* d) {
      Ativa(d);
      EXPECT_FALSE(d->cCODIGO->ReadOnly());
      EXPECT_TRUE(d->btnCalculoDigito->isEnabled());
      Digita(d->cCODIGO, QString::fromUtf8(c.Digitado));
      if (c.Mensagem)
        Base->Answer(mrOk, QString::fromUtf8(c.Mensagem));
      Clica(d->btnCalculoDigito);
      visto = d->cCODIGO->text();
      botaoDepois = d->btnCalculoDigito->isEnabled();
      Clica(d->btnCancel);
    });
    painel->NewClick();
    EXPECT_EQ(visto, QString::fromUtf8(c.Codigo));
    EXPECT_FALSE(botaoDepois);
    EXPECT_EQ(Base->Pending(), 0);
  }
  EXPECT_TRUE(m->qCodigoEAN->IsEmpty());

  When<TfdCodigoEAN>([&](TfdCodigoEAN* d) {
    Ativa(d);
    Digita(d->cCODIGO, QStringLiteral("789100031550"));
    Clica(d->btnCalculoDigito);
    Digita(d->cOBSERVACAO, QStringLiteral("Caixa com 10"));
    Digita(d->cCODUND, QStringLiteral("CX"));
    Digita(d->cPRECOVENDA, QStringLiteral("Atacado"));
    d->cINATIVO->click();
    Clica(d->btnOk);
  });
  painel->NewClick();
  SalvaProduto(f);
  EXPECT_EQ(Linhas(QStringLiteral("SELECT CODCOLIGADA, TIPO, CODIGO, IDPRD, OBSERVACAO, CODUND, PRECOVENDA, INATIVO "
                                  "FROM TPRDCODIGO")),
            QStringLiteral("1,1,7891000315507,101,Caixa com 10,CX,2,1"));

  // a stored code is not retyped
  bool somenteLeitura = false, botao = true;
  When<TfdCodigoEAN>([&](TfdCodigoEAN* d) {
    Ativa(d);
    somenteLeitura = d->cCODIGO->ReadOnly();
    botao = d->btnCalculoDigito->isEnabled();
    Clica(d->btnCancel);
  });
  painel->EditClick();
  EXPECT_TRUE(somenteLeitura);
  EXPECT_FALSE(botao);
}

// The sales units offered are those of the control unit's base unit; a product whose
// control unit has no base unit gets no dialog and no row.
TEST_P(CodigoEAN, TheSalesUnitFollowsTheBaseUnit)
{
  QPointer<TfdProduto> f = EditaProduto();
  ASSERT_TRUE(f);
  TdmProduto* m = f->Modulo;
  TQXSViewPanel* painel =
      Painel(m->qCodigoEAN, [this, m](TFormReference& R, TFormClass& C) { LigaCodigoEAN(Frame, m, R, C); });
  QStringList unidades;
  When<TfdCodigoEAN>([&](TfdCodigoEAN* d) {
    Ativa(d);
    for (d->LookUnidade->First(); !d->LookUnidade->Eof(); d->LookUnidade->Next())
      unidades << d->LookUnidade->FieldByName(QStringLiteral("CODUND"))->AsString();
    Clica(d->btnCancel);
  });
  painel->NewClick();
  EXPECT_EQ(unidades.join(u','), QStringLiteral("CX,M2"));

  Exec(QStringLiteral("UPDATE TPRD SET CODUNDCONTROLE = 'UN' WHERE IDPRD = 101"));
  RunGuarded([painel] { painel->NewClick(); });
  EXPECT_EQ(m->qCodigoEAN->State(), dsBrowse);
  EXPECT_TRUE(m->qCodigoEAN->IsEmpty());
}

QX_INSTANTIATE_DB_TEST(CodigoEAN);

}  // namespace

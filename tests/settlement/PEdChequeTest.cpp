// The cheque form driven as a user drives it from the entries of a movement: fields typed,
// the keyboard reader, OK; then the statement line and the entries read back.
#include "ExtratoFixture.h"
#include "LookupTyping.h"
#include "PEdCheque.h"
#include "PEdCompCh.h"
#include "Filial.h"
#include "PLvDepto.h"
#include "QXSCodeEdit.h"
#include "QXSData.h"
#include "PEmActions.h"
#include "PEuUserSetup.h"
#include "PEuLeitoraCheque.h"
#include "PEuParam.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "QXSDateEdit.h"
#include "QXSUserRights.h"
#include "UiScript.h"
#include "ui/Actions.h"
#include "ui/Forms.h"
#include <gtest/gtest.h>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

namespace {

// Drives each modal form with Hook. A form the hook leaves open (a failed step, an escaped
// exception) is cancelled with a failure, so that the test ends instead of waiting for a user.
struct HookModal {
  explicit HookModal(TModalFormHook Hook)
      : Anterior(SetModalFormHook([Hook = std::move(Hook)](TForm* F) {
          QPointer<TForm> form(F);
          const auto fecha = qScopeGuard([form] {
            if (form && form->Modal() && form->ModalResult() == mrNone) {
              ADD_FAILURE() << "janela deixada aberta: " << qPrintable(form->metaObject()->className());
              form->SetModalResult(mrCancel);
            }
          });
          Hook(F);
        }))
  {}
  ~HookModal() { SetModalFormHook(Anterior); }
  TModalFormHook Anterior;
};

void Processa()
{
  for (int i = 0; i < 3; ++i)
    QCoreApplication::processEvents();
}

void Digita(QLineEdit* Edit, const QString& Texto)
{
  TypeIntoEdit(Edit, Texto);
  Processa();
}

// bank 237, agency 1234, number 000123, account 123456-7
const QString kLinhaTeclado = QStringLiteral("<23712345<0010001235>000012345678:");

}  // namespace

class ChequeForm : public Extrato {
protected:
  void SetUp() override
  {
    Extrato::SetUp();
    ExecSQLCommandDB(Db,
                     QStringLiteral("UPDATE GMOEDA SET INTEIROSINGULAR = 'REAL', INTEIROPLURAL = 'REAIS', FRACSINGULAR "
                                    "= 'CENTAVO', FRACPLURAL = 'CENTAVOS' WHERE SIMBOLO = 'R$'"),
                     {});
    for (const auto& [cfo, pagrec] : {std::pair{"C1", 1}, std::pair{"F1", 2}})
      ExecSQLCommandDB(Db,
                       QStringLiteral("INSERT INTO FCFO (CODCOLIGADA, CODCFO, NOME, NOMEFANTASIA, PAGREC) VALUES (1, "
                                      ":1, :2, :3, :4)"),
                       {QString::fromLatin1(cfo), QStringLiteral("Parceiro %1").arg(QString::fromLatin1(cfo)),
                        QString::fromLatin1(cfo), pagrec});
    Param()->PortaSerialLeitora = QStringLiteral("<Teclado>");
    // the preferences read afresh from this database (no account kept from another test)
    PEUserSetup()->Clear();
  }
  void TearDown() override
  {
    FLancamentos.reset();
    PEUserSetup()->Clear();
    Extrato::TearDown();
  }
  // An open entry of the side on Dia(), branch 1.
  void Entrada(int Id, int PagRec, double Valor, int ChequeParcial = 0)
  {
    Lancamento(Id,
               {"PAGREC", "STATUSLAN", "CODCOLCFO", "CODCFO", "VALORORIGINAL", "DATAEMISSAO", "DATAVENCIMENTO",
                "CODFILIAL", "HISTORICO", "NFOUDUP", "TIPOCONTABILLAN", "CODMOEVALORORIGINAL", "TEMCHEQUEPARCIAL"},
               {PagRec, 0, 1, PagRec == 1 ? QStringLiteral("C1") : QStringLiteral("F1"), Valor, Dia().startOfDay(),
                Dia().startOfDay(), 1, QStringLiteral("Venda %1").arg(Id), 0, 0, QStringLiteral("R$"), ChequeParcial});
  }
  // The form opened as the entries view opens it, driven by Dirige; the modal result.
  int Abre(int Tipo, const QStringList& Lista, const std::function<void(TfPEdCheque*)>& Dirige)
  {
    FLancamentos = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 ORDER BY IDLAN"), {}, true);
    HookModal hook([&](TForm* F) {
      auto* f = qobject_cast<TfPEdCheque*>(F);
      ASSERT_NE(f, nullptr);
      Dirige(f);
    });
    bool imprimir = true;
    const int r = TfPEdCheque::EmiteCheque(Tipo, Lista, FLancamentos.get(), 10, imprimir);
    EXPECT_FALSE(imprimir);
    return r;
  }
  std::unique_ptr<TQXSQuery> FLancamentos;
};

// Two receivables: account, number and date typed, the CMC-7 line read from the keyboard
// reader, OK: one received cheque (kind 12) for both entries with the data read.
TEST_P(ChequeForm, ChequeRecebidoLidoDoTeclado)
{
  Entrada(1, 1, 100);
  Entrada(2, 1, 50);
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("Dados lidos com sucesso:\n\nBanco:\t\t237\nAgência:\t1234\nCta. "
                                     "Corrente:\t123456-7\nNº Cheque:\t000123"));
  script.Answer(mrYes, QStringLiteral("Confirma Emissão?"));
  QString extenso, valor;
  bool lerVisivel = false;
  const int r = Abre(1, {QStringLiteral("1"), QStringLiteral("2")}, [&](TfPEdCheque* f) {
    lerVisivel = f->btnLerCheque->isVisible();
    Digita(f->cCodCxa, QStringLiteral("CX1"));
    Digita(f->cNUMERODOCUMENTO, QStringLiteral("999"));
    Digita(f->cDATA, QStringLiteral("10/03/2025"));
    valor = f->cVALOR->text();
    extenso = f->lblExtenso->text();
    QTest::mouseClick(f->btnLerCheque, Qt::LeftButton);
    EXPECT_TRUE(f->pnlLeitora->isVisible());
    EXPECT_EQ(f->lblLeitora->text(), QStringLiteral("Aguardando a leitura do cheque ... <Leitora via Teclado>"));
    QTest::keyClicks(f->EdtLeitoraChequeTeclado, kLinhaTeclado);
    Processa();
    EXPECT_FALSE(f->pnlLeitora->isVisible());
    QTest::mouseClick(f->btnOk, Qt::LeftButton);
    Processa();
  });
  EXPECT_EQ(r, mrOk);
  EXPECT_TRUE(lerVisivel);
  EXPECT_EQ(valor, QStringLiteral("150"));
  EXPECT_TRUE(extenso.startsWith(QStringLiteral("CENTO E CINQUENTA REAIS"))) << extenso.left(60).toStdString();
  EXPECT_GE(extenso.size(), 400);
  auto x = OpenSQLQuery(QStringLiteral("SELECT * FROM FXCX WHERE TIPO = 12"), {});
  ASSERT_EQ(x->RecordCount(), 1);
  EXPECT_EQ(x->FieldByName(QStringLiteral("CODCXA"))->AsString(), QStringLiteral("CX1"));
  EXPECT_EQ(x->FieldByName(QStringLiteral("VALOR"))->AsCurrency(), Currency(150.0));
  EXPECT_EQ(x->FieldByName(QStringLiteral("CODIGOBANCO"))->AsString(), QStringLiteral("237"));
  EXPECT_EQ(x->FieldByName(QStringLiteral("CODIGOAGENCIA"))->AsString(), QStringLiteral("1234"));
  EXPECT_EQ(x->FieldByName(QStringLiteral("CONTACORRENTE"))->AsString(), QStringLiteral("123456-7"));
  EXPECT_EQ(x->FieldByName(QStringLiteral("NUMERODOCUMENTO"))->AsString(), QStringLiteral("000123"));
  EXPECT_TRUE(x->FieldByName(QStringLiteral("CMCCH"))->IsNull());
  const int idXCx = x->FieldByName(QStringLiteral("IDXCX"))->AsInteger();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FLAN WHERE STATUSEXTRATO = 12 AND IDXCX = :1 AND STATUSLAN = 0"),
                  {idXCx})
                .toInt(),
            2);
  EXPECT_EQ(ContasDivergentes(), 0);
}

// A pay cheque: its number proposed from the account, a number already used refused with the
// form kept open, then issued with the next number; the amount in words filled.
TEST_P(ChequeForm, ChequePagoNumeradoPelaConta)
{
  Entrada(1, 2, 80);
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET ULTIMOCHEQUE = '000100' WHERE CODCXA = 'CX2'"), {});
  Linha({{QStringLiteral("CODCXA"), QStringLiteral("CX2")},
         {QStringLiteral("TIPO"), QStringLiteral("7")},
         {QStringLiteral("NUMERODOCUMENTO"), QStringLiteral("000101")},
         {QStringLiteral("VALOR"), QStringLiteral("-5")}});
  M->Salva();
  // the account's counter as another machine left it
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FCXA SET ULTIMOCHEQUE = '000100' WHERE CODCXA = 'CX2'"), {});
  Param()->PermitirChNumJaUtilizado = false;
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("Já existe o cheque de número \"000101\" para a conta caixa \"CX2\"."));
  script.Answer(mrYes, QStringLiteral("Confirma Emissão?"));
  QString proposto, extenso;
  bool lerVisivel = true;
  const int r = Abre(2, {QStringLiteral("1")}, [&](TfPEdCheque* f) {
    lerVisivel = f->btnLerCheque->isVisible();
    Digita(f->cCodCxa, QStringLiteral("CX2"));
    proposto = f->cNUMERODOCUMENTO->text();
    extenso = f->lblExtenso->text();
    QTest::mouseClick(f->btnOk, Qt::LeftButton);
    Processa();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->ModalResult(), mrNone);
    Digita(f->cNUMERODOCUMENTO, QStringLiteral("000102"));
    QTest::mouseClick(f->btnOk, Qt::LeftButton);
    Processa();
  });
  EXPECT_EQ(r, mrOk);
  EXPECT_FALSE(lerVisivel);
  EXPECT_EQ(proposto, QStringLiteral("000101"));
  EXPECT_TRUE(extenso.startsWith(QStringLiteral("OITENTA REAIS"))) << extenso.left(60).toStdString();
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE TIPO = 7 AND CODCXA = 'CX2' AND NUMERODOCUMENTO = "
                                 "'000102' AND VALOR = -80"))
                .toInt(),
            1);
  EXPECT_EQ(Valor(QStringLiteral("SELECT STATUSEXTRATO FROM FLAN WHERE IDLAN = 1")).toInt(), 7);
}

// An entry paid by partial cheques: "Novo" issues the typed part and proposes the rest with the
// next number; OK issues the rest.
TEST_P(ChequeForm, ChequesParciaisPropoemORestante)
{
  Entrada(1, 2, 100, 1);
  Param()->DesvinculaBxComp = true;
  qxui::Script script;
  script.Answer(mrYes, QStringLiteral("Confirma Emissão?"));
  script.Answer(mrYes, QStringLiteral("Confirma Emissão?"));
  QString resto, numero;
  bool parcial = false, novo = false;
  const int r = Abre(2, {QStringLiteral("1")}, [&](TfPEdCheque* f) {
    parcial = f->chkParcial->isChecked() && !f->chkParcial->isEnabled();
    novo = f->btnNovo->isVisible();
    Digita(f->cCodCxa, QStringLiteral("CX1"));
    Digita(f->cVALOR, QStringLiteral("40"));
    QTest::mouseClick(f->btnNovo, Qt::LeftButton);
    Processa();
    resto = f->cVALOR->text();
    numero = f->cNUMERODOCUMENTO->text();
    QTest::mouseClick(f->btnOk, Qt::LeftButton);
    Processa();
  });
  EXPECT_EQ(r, mrOk);
  EXPECT_TRUE(parcial);
  EXPECT_TRUE(novo);
  EXPECT_EQ(resto, QStringLiteral("60"));
  EXPECT_EQ(numero, QStringLiteral("2"));
  EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM FXCX WHERE TIPO = 7 AND ((NUMERODOCUMENTO = '1' AND VALOR = "
                                 "-40) OR (NUMERODOCUMENTO = '2' AND VALOR = -60))"))
                .toInt(),
            2);
}

// The settlement boxes as the user's rights leave them. "Co&mpensar Extrato" stays hidden,
// checked by the parameter, and acts only for a user with the statement's "Compensar" right, who
// then answers the compensation of the cheque just issued; "Bai&xar Lançamento" is usable, and
// proposed by the user's preference, only with the access to the settlement menu (10004).
TEST_P(ChequeForm, DireitosCompensarEBaixar)
{
  Param()->BaixarEmissaoChq = true;
  Param()->DesvinculaBxCompReceber = true;
  struct Preferencia {
    bool Anterior = PEUserSetup()->BaixaNaEmissaoDeCheque();
    ~Preferencia()
    {
      PEUserSetup()->WriteValue(QStringLiteral("Baixa"), QStringLiteral("BaixaNaEmissaoDeCheque"), Anterior);
    }
  } preferencia;
  PEUserSetup()->WriteValue(QStringLiteral("Baixa"), QStringLiteral("BaixaNaEmissaoDeCheque"), true);
  struct Direitos {
    TUserRightProc Anterior = UserRightProc;
    ~Direitos() { UserRightProc = Anterior; }
  } direitos;
  qxui::App();
  TdmPeActions acoes;
  const TAction* compensar = acoes.Acao(QStringLiteral("actExtratoCompensar"));
  ASSERT_NE(compensar, nullptr);
  const struct {
    bool Compensar, Baixar;
    int Dialogos, Compensado, Status;  // Status -1: not asked
  } casos[] = {{true, true, 1, 1, 1}, {true, false, 1, 1, -1}, {false, true, 0, 0, 1}, {false, false, 0, 0, 0}};
  Exec(QStringLiteral("INSERT INTO FTDO (CODCOLIGADA, CODTDO, DESCRICAO, PAGREC) VALUES (1, 'NF', 'Nota Fiscal', 3)"));
  int id = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(QStringLiteral("compensar %1 baixar %2").arg(c.Compensar).arg(c.Baixar).toStdString());
    UserRightProc = [&](int Codigo, int Indice) {
      if (Codigo == 10004)
        return c.Baixar && Indice == 0;
      if (Codigo == compensar->Category.toInt() && Indice == compensar->Tag)
        return c.Compensar;
      return true;
    };
    Entrada(++id, 1, 100);
    // settled with the cheque: the entry is whole, as the entry form stores it
    Exec(QStringLiteral("UPDATE FLAN SET CODTDO = 'NF', NUMERODOCUMENTO = 'DOC-%1' WHERE IDLAN = %1").arg(id));
    qxui::Script script;
    script.Answer(mrYes, QStringLiteral("Confirma Emissão?"));
    int dialogos = 0;
    bool compensarHabilitado = false, compensarMarcado = false, baixarHabilitado = false, baixarMarcado = false,
         baixarVisivel = false;
    FLancamentos = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 ORDER BY IDLAN"), {}, true);
    HookModal hook([&](TForm* F) {
      if (auto* d = qobject_cast<TfdCompCh*>(F)) {
        ++dialogos;
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnSim")), Qt::LeftButton);
        return;
      }
      auto* f = qobject_cast<TfPEdCheque*>(F);
      ASSERT_NE(f, nullptr);
      compensarHabilitado = f->chkCompensar->isEnabled();
      compensarMarcado = f->chkCompensar->isChecked();
      baixarVisivel = f->chkBaixar->isVisibleTo(f);
      baixarHabilitado = f->chkBaixar->isEnabled();
      baixarMarcado = f->chkBaixar->isChecked();
      Digita(f->cCodCxa, QStringLiteral("CX1"));
      Digita(f->cNUMERODOCUMENTO, QString::number(700 + id));
      QTest::mouseClick(f->btnOk, Qt::LeftButton);
      Processa();
    });
    bool imprimir = false;
    EXPECT_EQ(TfPEdCheque::EmiteCheque(1, {QString::number(id)}, FLancamentos.get(), 10, imprimir), mrOk);
    EXPECT_TRUE(compensarMarcado);
    EXPECT_EQ(compensarHabilitado, c.Compensar);
    EXPECT_TRUE(baixarVisivel);
    EXPECT_EQ(baixarHabilitado, c.Baixar);
    EXPECT_EQ(baixarMarcado, c.Baixar);
    EXPECT_EQ(dialogos, c.Dialogos);
    EXPECT_EQ(Valor(QStringLiteral("SELECT X.COMPENSADO FROM FLAN L, FXCX X WHERE X.CODCOLIGADA = L.CODCOLXCX AND "
                                   "X.IDXCX = L.IDXCX AND L.IDLAN = :1"),
                    {id})
                  .toInt(),
              c.Compensado);
    if (c.Status >= 0) {
      EXPECT_EQ(Valor(QStringLiteral("SELECT STATUSLAN FROM FLAN WHERE IDLAN = :1"), {id}).toInt(), c.Status);
    }
  }
}

// An empty selection is refused before the form shows; custody on a cheque that is not
// pre-dated is refused at OK, nothing written.
TEST_P(ChequeForm, Recusas)
{
  qxui::App();
  FLancamentos = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1"), {}, true);
  bool imprimir = false;
  try {
    TfPEdCheque::EmiteCheque(1, {}, FLancamentos.get(), 10, imprimir);
    ADD_FAILURE() << "sem recusa";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Nenhum lançamento foi selecionado!"));
  }
  Entrada(1, 1, 100);
  qxui::Script script;
  script.Answer(mrOk, QStringLiteral("Os dados de custódia só podem ser preenchidos se o cheque for pré-datado e com a "
                                     "data de vencimento preenchida."));
  script.Answer(mrNo, QStringLiteral("Confirma Cancelamento?"));
  script.Answer(mrYes, QStringLiteral("Confirma Cancelamento?"));
  const int r = Abre(1, {QStringLiteral("1")}, [&](TfPEdCheque* f) {
    Digita(f->cCodCxa, QStringLiteral("CX1"));
    f->PgCtrlCheque->setCurrentWidget(f->tsDadosAdicionais);
    f->cTIPOCUSTODIA->setFocus();
    QTest::keyClick(f->cTIPOCUSTODIA, Qt::Key_Down);
    f->cTIPOCUSTODIACloseUp();
    QTest::mouseClick(f->btnOk, Qt::LeftButton);
    Processa();
    EXPECT_EQ(f->ModalResult(), mrNone);
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
    EXPECT_EQ(f->ModalResult(), mrNone);
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
  });
  EXPECT_EQ(r, mrCancel);
  EXPECT_EQ(Linhas(), 0);
}

namespace {

// The serial port of the tests: what Envia gives arrives as the port delivers it.
class TPortaDupla : public TPortaLeitora {
public:
  bool Abre() override
  {
    ++Aberturas;
    FAberta = true;
    return true;
  }
  void Fecha() override { FAberta = false; }
  bool Aberta() const override { return FAberta; }
  QByteArray Le() override
  {
    QByteArray r = FPendente;
    FPendente.clear();
    return r;
  }
  void Envia(const QByteArray& Bytes)
  {
    FPendente += Bytes;
    emit Recebido();
  }
  int Aberturas = 0;

private:
  bool FAberta = false;
  QByteArray FPendente;
};

struct PortaDupla {
  TPortaDupla* Porta = nullptr;
  int Criadas = 0;
  TCriaPortaLeitora Anterior = InstalaPortaLeitora([this] {
    auto p = std::make_unique<TPortaDupla>();
    Porta = p.get();
    ++Criadas;
    return p;
  });
  ~PortaDupla() { InstalaPortaLeitora(Anterior); }
};

QString Campos(TfPEdCheque* F)
{
  return QStringList{F->cCODIGOBANCO->text(), F->cCODIGOAGENCIA->text(), F->cCONTACORRENTE->text(),
                     F->cNUMERODOCUMENTO->text()}
      .join(u'|');
}

}  // namespace

// The serial reader: a line in two bursts is one reading; 33 characters are split, 32 refused
// on the panel; a second cheque gets its own data, not the first one's.
TEST_P(ChequeForm, LeitoraSerial)
{
  Entrada(1, 1, 100);
  Param()->PortaSerialLeitora = QStringLiteral("COM3");
  PortaDupla dupla;
  qxui::Script script;
  QStringList lidos;
  QString recusa;
  QString nome;
  int aberturas = 0;
  const QByteArray linha = QByteArray("\x02") + kLinhaTeclado.toLatin1();
  const QByteArray outra = QByteArray("\x02") + QByteArrayLiteral("<34155557<0010007775>000099887766:");
  Abre(1, {QStringLiteral("1")}, [&](TfPEdCheque* f) {
    ASSERT_NE(dupla.Porta, nullptr);
    nome = dupla.Porta->Nome;
    QTest::mouseClick(f->btnLerCheque, Qt::LeftButton);
    QTest::mouseClick(f->btnLerCheque, Qt::LeftButton);
    aberturas = dupla.Porta->Aberturas;
    EXPECT_EQ(f->lblLeitora->text(), QStringLiteral("Aguardando a leitura do cheque ..."));
    dupla.Porta->Envia(linha.left(12));
    dupla.Porta->Envia(linha.mid(12, 21));
    QTest::qWait(450);
    lidos << Campos(f);
    EXPECT_FALSE(f->pnlLeitora->isVisible());
    // the next cheque, without a new click
    dupla.Porta->Envia(outra);
    QTest::qWait(450);
    lidos << Campos(f);
    QTest::mouseClick(f->btnLerCheque, Qt::LeftButton);
    dupla.Porta->Envia(linha.left(32));
    QTest::qWait(450);
    recusa = f->lblLeitora->text();
    EXPECT_TRUE(f->pnlLeitora->isVisible());
    QTest::mouseClick(f->btnFecharLeitora, Qt::LeftButton);
    EXPECT_FALSE(f->pnlLeitora->isVisible());
    script.Answer(mrYes, QStringLiteral("Confirma Cancelamento?"));
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
  });
  EXPECT_EQ(nome, QStringLiteral("COM3"));
  EXPECT_EQ(aberturas, 1);
  EXPECT_EQ(lidos, (QStringList{QStringLiteral("237|1234|1234567|000123"), QStringLiteral("341|5555|9988776|000777")}));
  EXPECT_EQ(recusa, QStringLiteral("Não foi possível efetuar a leitura do cheque. Tente Novamente."));
  EXPECT_EQ(Linhas(), 0);
}

// The keyboard reader opens no port; Enter while it waits closes nothing; a line left
// incomplete is reported and the reading starts again, and the next line is taken.
TEST_P(ChequeForm, LeitoraTeclado)
{
  Entrada(1, 1, 100);
  PortaDupla dupla;
  qxui::Script script;
  script.Answer(mrRetry, QStringLiteral("Erro na Leitura de Cheque via teclado.\nTente Novamente."));
  script.Answer(mrOk, QStringLiteral("Dados lidos com sucesso:"));
  int resultadoAposEnter = -1;
  QString lido;
  Abre(1, {QStringLiteral("1")}, [&](TfPEdCheque* f) {
    QTest::mouseClick(f->btnLerCheque, Qt::LeftButton);
    QTest::keyClick(f->EdtLeitoraChequeTeclado, Qt::Key_Return);
    QTest::keyClick(f, Qt::Key_Return);
    Processa();
    resultadoAposEnter = f->ModalResult();
    QTest::keyClicks(f->EdtLeitoraChequeTeclado, kLinhaTeclado.left(20));
    QTest::qWait(1400);
    EXPECT_TRUE(f->pnlLeitora->isVisible());
    EXPECT_TRUE(f->EdtLeitoraChequeTeclado->text().isEmpty());
    QTest::keyClicks(f->EdtLeitoraChequeTeclado, kLinhaTeclado);
    Processa();
    lido = Campos(f);
    script.Answer(mrYes, QStringLiteral("Confirma Cancelamento?"));
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
  });
  EXPECT_EQ(dupla.Criadas > 0 && dupla.Porta ? dupla.Porta->Aberturas : 0, 0);
  EXPECT_EQ(resultadoAposEnter, mrNone);
  EXPECT_EQ(lido, QStringLiteral("237|1234|123456-7|000123"));
}

// The branch and department lookups with their registry buttons, and the accounting event by
// code and by name among the financial application's events. The registry forms open on the
// cheque's rows; the lists offer the company's branches, the active departments of the branch
// chosen and the events of the financial application; the rows chosen are issued.
TEST_P(ChequeForm, FilialDepartamentoEEventoEscolhidosNasListas)
{
  Entrada(1, 1, 100);
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET TIPOCONTABILLAN = 1 WHERE IDLAN = 1"), {});
  for (const auto& [coligada, filial, nome] : {std::tuple{1, 2, "Filial Norte"}, std::tuple{2, 3, "Outra Empresa"}})
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GFILIAL (CODCOLIGADA, CODFILIAL, NOME, CIDADE) VALUES (:1, :2, :3, "
                                    "'Vitória')"),
                     {coligada, filial, QString::fromLatin1(nome)});
  // branch, code, name, active
  for (const auto& [filial, codigo, nome, ativo] :
       {std::tuple{1, "01", "Vendas", "T"}, std::tuple{2, "02", "Inativo", "F"}, std::tuple{2, "03", "Expedição", "T"}})
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO GDEPTO (CODCOLIGADA, CODFILIAL, CODDEPARTAMENTO, NOME, ATIVO) VALUES "
                                    "(1, :1, :2, :3, :4)"),
                     {filial, QString::fromLatin1(codigo), QString::fromUtf8(nome), QString::fromLatin1(ativo)});
  // event, application, inactive, incidence: only 10 is a financial event of the issue
  for (const auto& [evento, aplicacao, inativo, incidencia] :
       {std::tuple{10, "F", 0, "I"}, std::tuple{11, "T", 0, "I"}, std::tuple{12, "F", 1, "I"},
        std::tuple{13, "F", 0, "A"}}) {
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO TEVENTOSCONT (CODCOLIGADA, CODEVENTO, NOME, CODAPLIC, NUMEVENTO, "
                                    "INATIVO) VALUES (1, :1, :2, :3, :4, :5)"),
                     {evento, QStringLiteral("Evento %1").arg(evento), QString::fromLatin1(aplicacao), evento,
                      inativo});
    ExecSQLCommandDB(Db,
                     QStringLiteral("INSERT INTO TITMEVC (CODCOLIGADA, CODEVENTO, NUMEROINTERNO, INCIDENCIA) VALUES "
                                    "(1, :1, 1, :2)"),
                     {evento, QString::fromLatin1(incidencia)});
  }
  Param()->UsarDepartamento = true;
  Param()->IntegracaoQXRatium = true;
  // the city before the date in words is the branch's
  Param()->OrigemCidadeCh = 2;
  // a user who may change every column: the accounting type and event are open to him
  struct TodasAsColunas : TFieldRightsService {
    TodasAsColunas() : Anterior(SetFieldRightsService(this)) {}
    ~TodasAsColunas() override { SetFieldRightsService(Anterior); }
    bool PodeAlterar(const QString&, const QString&) override { return true; }
    void AplicaPermissoesCampos(TForm*) override {}
    TFieldRightsService* Anterior;
  } direitos;
  // the shell's registries module, whose tables the registry forms edit
  auto dados = std::make_unique<TdmQXSData>();
  qxui::Script script;
  script.Answer(mrYes, QStringLiteral("Confirma Emissão?"));
  // the text cleared and the arrow clicked: what the list offers under Campo; the last row taken
  const auto escolhe = [](TQXSLookupSearchKey* K, const char* Campo) {
    QStringList oferecidos;
    QApplication::setActiveWindow(K->window());
    K->Edit()->setFocus(Qt::MouseFocusReason);
    K->Edit()->selectAll();
    QTest::keyClick(K->Edit(), Qt::Key_Delete);
    QTest::mouseClick(K, Qt::LeftButton, {}, QPoint(K->width() - 4, K->height() / 2));
    Processa();
    if (!K->ListVisible()) {
      ADD_FAILURE() << qPrintable(K->objectName()) << ": a lista não abriu";
      return oferecidos;
    }
    TDataSet* q = K->Query();
    for (q->First(); !q->Eof(); q->Next())
      oferecidos << q->FieldByName(QLatin1String(Campo))->AsString();
    QTest::keyClick(K->Edit(), Qt::Key_End);
    QTest::keyClick(K->Edit(), Qt::Key_Return);
    Processa();
    return oferecidos;
  };
  QString filialNoCadastro, deptoNoCadastro, dataExtenso;
  QStringList filiais, departamentos, eventos, nomesEventos;
  bool eventoVisivel = false, deptoVisivel = false;
  FLancamentos = OpenSQLQuery(QStringLiteral("SELECT * FROM FLAN WHERE CODCOLIGADA = 1 ORDER BY IDLAN"), {}, true);
  HookModal hook([&](TForm* F) {
    if (auto* cadastro = qobject_cast<TfdFilial*>(F)) {
      filialNoCadastro = cadastro->cCODFILIAL->text();
      QTest::mouseClick(cadastro->btnOK, Qt::LeftButton);
      return;
    }
    if (auto* cadastro = qobject_cast<TfdDepto*>(F)) {
      deptoNoCadastro = cadastro->cCODFILIAL->text() + u'/' + cadastro->cCODDEPARTAMENTO->text();
      QTest::mouseClick(cadastro->btnCancelar, Qt::LeftButton);
      return;
    }
    auto* f = qobject_cast<TfPEdCheque*>(F);
    ASSERT_NE(f, nullptr);
    eventoVisivel = f->cCODEVENTO->isVisible() && f->cNOMEEVENTO->isVisible();
    deptoVisivel = f->cCODDEPARTAMENTO->isVisible() && f->btnDepto->isVisible();
    Digita(f->cCodCxa, QStringLiteral("CX1"));
    Digita(f->cNUMERODOCUMENTO, QStringLiteral("999"));
    QTest::mouseClick(f->btnFilial, Qt::LeftButton);
    Processa();
    filiais = escolhe(f->cCODFILIAL, "CODFILIAL");
    departamentos = escolhe(f->cCODDEPARTAMENTO, "CODDEPARTAMENTO");
    dataExtenso = f->lblDataExtenso->text();
    QTest::mouseClick(f->btnDepto, Qt::LeftButton);
    Processa();
    nomesEventos = escolhe(f->cNOMEEVENTO, "CODEVENTO");
    eventos = escolhe(f->cCODEVENTO, "CODEVENTO");
    QTest::mouseClick(f->btnOk, Qt::LeftButton);
    Processa();
  });
  bool imprimir = false;
  EXPECT_EQ(TfPEdCheque::EmiteCheque(1, {QStringLiteral("1")}, FLancamentos.get(), 10, imprimir), mrOk);
  EXPECT_TRUE(eventoVisivel);
  EXPECT_TRUE(deptoVisivel);
  EXPECT_EQ(filialNoCadastro, QStringLiteral("1"));
  EXPECT_EQ(deptoNoCadastro, QStringLiteral("2/03"));
  EXPECT_EQ(filiais, (QStringList{"1", "2"}));
  EXPECT_EQ(departamentos, QStringList{"03"});
  EXPECT_TRUE(dataExtenso.startsWith(QStringLiteral("Vitória, "))) << qPrintable(dataExtenso);
  EXPECT_EQ(eventos, QStringList{"10"});
  EXPECT_EQ(nomesEventos, QStringList{"10"});
  auto x = OpenSQLQuery(QStringLiteral("SELECT * FROM FXCX WHERE TIPO = 12"), {});
  ASSERT_EQ(x->RecordCount(), 1);
  EXPECT_EQ(x->FieldByName(QStringLiteral("CODFILIAL"))->AsInteger(), 2);
  EXPECT_EQ(x->FieldByName(QStringLiteral("CODDEPARTAMENTO"))->AsString(), QStringLiteral("03"));
  EXPECT_EQ(x->FieldByName(QStringLiteral("CODEVENTO"))->AsInteger(), 10);
}

// A settled entry opens with the branch lookup, its label and its registry button locked and
// without the pre-dated option; the cash account is usable once the form is shown.
TEST_P(ChequeForm, LancamentoBaixadoTravaAFilial)
{
  Entrada(1, 2, 100);
  ExecSQLCommandDB(Db, QStringLiteral("UPDATE FLAN SET STATUSLAN = 1 WHERE IDLAN = 1"), {});
  Param()->UsarChequePre = true;
  qxui::Script script;
  script.Answer(mrYes, QStringLiteral("Confirma Cancelamento?"));
  bool filial = true, botao = true, rotulo = true, preDatado = true, conta = false;
  const int r = Abre(2, {QStringLiteral("1")}, [&](TfPEdCheque* f) {
    filial = f->cCODFILIAL->isEnabled();
    botao = f->btnFilial->isEnabled();
    for (QLabel* l : f->findChildren<QLabel*>())
      if (l->buddy() == f->cCODFILIAL)
        rotulo = l->isEnabled();
    preDatado = f->cPreDatado->isVisible();
    conta = f->cCodCxa->isEnabled();
    QTest::mouseClick(f->btnCancelar, Qt::LeftButton);
  });
  EXPECT_EQ(r, mrCancel);
  EXPECT_FALSE(filial);
  EXPECT_FALSE(botao);
  EXPECT_FALSE(rotulo);
  EXPECT_FALSE(preDatado);
  EXPECT_TRUE(conta);
}

QX_INSTANTIATE_DB_TEST(ChequeForm);

#pragma once
#include "core/Exception.h"
#include "core/StringList.h"
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <functional>

// The session values the financial module reads, afresh at every call.
class TPEDadosApp {
public:
  int GetCodColigada();
  QDate GetDataBase();
  // Always "R$".
  QString GetSimboloMoeda() const { return QStringLiteral("R$"); }
  QString GetCodUsuario();
  QString GetCodSistema();

private:
  int FCodColigada = 0;
  QDate FDataBase;
  QString FCodUsuario;
  QString FCodSistema;
};

TPEDadosApp* PEDadosApp();

// The cash session of the financial module. In cash-session mode new cash-statement
// rows take their date, session and operation from here; -1 is no identifier.
class TCaixa : public TObject {
public:
  bool ModoCaixa = false;
  int IdSessao = -1;
  QString Texto;
  qint16 Numero = 0;
  int IdOperacao = -1;
  int IdAuxiliar = -1;
  QDateTime DataSessao;
};

TCaixa* Caixa();

class TDataSet;

// The datasets and queries of one financial entry; filled by the entry code. XCx holds
// the cash-statement lines a settlement prepares.
class TDataSetsLan : public TObject {
public:
  TDataSet* XCx = nullptr;
};

// The questions the settlement engine asks; an event left empty asks nothing. Each is
// called with the sender and a value it may change (dialog results: 2 cancel, 3 abort,
// 6 yes, 7 no, 10 yes to all).
class TSetNotifyEvents : public TObject {
public:
  using TEvento = std::function<void(void* Sender, QVariant& Valor)>;
  TEvento OnConfirmaBaixa;
  TEvento OnDadosBaixaParcial;
  TEvento OnPerguntaCompensacao;
  TEvento OnPerguntaBaixaParcial;
  TEvento OnIniciaBaixaCheque;
  TEvento OnBaixaLancamentoCheque;
  TEvento OnFinalizaBaixaCheque;
  TEvento OnTemAdiantamento;
  TEvento OnPreencheDadosBxParcialAdiant;
  TEvento OnGeraBaixaParcial;
  // Question about changing a link; the value holds the text and returns 1 to change it.
  TEvento OnPergunta;
};

// Trace hook of the financial routines: the text is dropped.
void DescartaTexto(const QString& Texto);

// Failures of the financial module; the message is given where they are raised.
#define QX_PE_EXCEPTION(Name)     \
  class Name : public Exception { \
  public:                         \
    using Exception::Exception;   \
  };
QX_PE_EXCEPTION(EAbortBaixa)
QX_PE_EXCEPTION(EContabInclusaoLan)
QX_PE_EXCEPTION(EDocumentoPagRec)
QX_PE_EXCEPTION(EDocumentoCliFor)
QX_PE_EXCEPTION(EValorChqParcial)
QX_PE_EXCEPTION(EValorCheque)
QX_PE_EXCEPTION(EContabilidadeXCx)
QX_PE_EXCEPTION(EEstornoCheque)
#undef QX_PE_EXCEPTION
